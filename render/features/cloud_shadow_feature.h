#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/render_target_identifier.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>
#include <string>

namespace zq {

class Camera;
class Material;
class Texture2D;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// Draws the cloud shadows over one camera's image: the far plane's view rays
// for the shader, a draw into "CloudShadow" and a copy back.
class CloudShadowPass : public ScriptableRenderPass {
public:
    static constexpr const char* kTarget = "CloudShadow";
    CloudShadowPass(std::shared_ptr<Material> material, RenderPassEvent event);

    std::shared_ptr<Material> m_Material;
    RenderTargetIdentifier m_Source;
    FilterMode filterMode = FilterMode::Point;
    std::string m_TemporaryColorTexture = kTarget;
    std::string m_ProfilingSampler = kTarget;

    void Setup(RenderTargetIdentifier source) { m_Source = std::move(source); }
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;

    // The corners of the camera's far plane seen from the camera, one a row
    // (w 0): bottom left, top left, top right, bottom right.
    static Matrix4x4 ViewPortRay(const Camera& camera);
};

// Scrolling cloud shadows over every camera's image. The material takes the
// feature's values once, when the feature is created.
class CloudShadowFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* kShader = "Hidden/CloudShadow";
    const char* typeName() const override { return "CloudShadowFeature"; }

    int renderPassEvent = 0;
    Color m_Color{1, 1, 1, 1};
    Vector4 m_StartXYSpeedXY{5, 5, 0, 0};
    float m_Scale = 0.1f;
    float m_WorldSize = 200;
    std::shared_ptr<Texture2D> m_Tex;
    std::unique_ptr<CloudShadowPass> m_Pass;

    ~CloudShadowFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    void Dispose();
};

} // namespace zq
