#pragma once
#include "platform/render/copy_color_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>
#include <string>

namespace zq {

class Material;

// Copies the main camera's opaque image into "_CameraOpaqueRealTexture"
// after the opaque objects, reduced as the pipeline asset says.
class CopyOpaqueColorTextureFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* kSamplingShader = "Hidden/Universal Render Pipeline/Sampling";
    static constexpr const char* kTarget = "_CameraOpaqueRealTexture";
    const char* typeName() const override { return "CopyOpaqueColorTextureFeature"; }

    std::unique_ptr<CopyColorPass> m_CopyColorPass;
    std::string m_OpaqueColor = kTarget;
    std::shared_ptr<Material> copyColorMaterial;

    ~CopyOpaqueColorTextureFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    void Dispose();
};

} // namespace zq
