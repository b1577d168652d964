#pragma once
#include "platform/render/render_target_identifier.h"
#include "platform/render/render_texture.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "render/features/fog_of_war.h"

#include <memory>
#include <string>

namespace zq {

class Material;
class Shader;

// The renderer asset's shaders for the project's extra screen effects.
struct AdditionPostProcessData {
    struct Shaders {
        std::shared_ptr<Shader> fogOfWar;
    };
    Shaders shaders;
    // Looks the shaders up again by their names among the hidden shaders.
    void OnEnable();
};

// Draws the height and distance fog over every game camera's image with the
// fog parameters the live FogOfWar carries.
class FogOfWarRenderFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* uiCameraName = "ui_camera";
    const char* typeName() const override { return "FogOfWarRenderFeature"; }

    class FogOfWarRenderPass : public ScriptableRenderPass {
    public:
        static constexpr const char* profilerTag = "Render Fog of War PostProcessing Effects";
        struct MaterialLibrary {
            std::shared_ptr<Material> FogOfWar;
        };
        explicit FogOfWarRenderPass(const AdditionPostProcessData& data);

        RenderTargetIdentifier cameraColorTargetIdent;
        MaterialLibrary m_Materials;
        RenderTextureDescriptor m_Descriptor;
        FogOfWar::FogParameter m_FogOfWar;
        RenderTextureFormat m_format = RenderTextureFormat::ARGB32;

        void Setup(RenderTargetIdentifier colorTarget) { cameraColorTargetIdent = std::move(colorTarget); }
        void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
        void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
        void FrameCleanup(CommandBuffer& cmd) override;

    private:
        void Render(CommandBuffer& cmd, RenderingData& renderingData);
    };

    std::shared_ptr<AdditionPostProcessData> postData;
    std::unique_ptr<FogOfWarRenderPass> m_FogOfWarRenderPass;

    ~FogOfWarRenderFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    // Destroys the fog material.
    void Dispose();
};

} // namespace zq
