/*
 * Holds the tint's settings, its pass and the feature that ties them together. Create copies the
 * settings into a pass, and AddRenderPasses hands that pass the image through Setup and queues it.
 * The pass then draws in Execute and releases its temporary in FrameCleanup.
 */
#pragma once
#include "platform/engine/color.h"
#include "platform/render/render_pass_event.h"
#include "platform/render/render_target_identifier.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>

namespace zq {

class Material;

// Tints the main camera's whole image with one colour after the transparent objects.
class FullSceneTint : public ScriptableRendererFeature {
public:
    static constexpr const char* kBufferName = "FullSceneTint";
    const char* typeName() const override { return "FullSceneTint"; }

    struct setting {
        std::shared_ptr<Material> mat;
        RenderPassEvent Event = RenderPassEvent::AfterRenderingTransparents;
        zq::Color Color{1, 1, 1, 1};
    };

    class CustomRenderPass : public ScriptableRenderPass {
    public:
        static constexpr const char* _TempTarget = "_TempTarget";
        CustomRenderPass(std::shared_ptr<Material> material, RenderPassEvent event, Color c)
            : ScriptableRenderPass(kBufferName, event), mat(std::move(material)), color(c) {}
        std::shared_ptr<Material> mat;
        Color color{1, 1, 1, 1};
        // Needs Setup before the pass is queued, as Execute both reads this target and writes the
        // result back to it.
        RenderTargetIdentifier source;

        void Setup(RenderTargetIdentifier src) { source = std::move(src); }
        void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
        void FrameCleanup(CommandBuffer& cmd) override;
    };

    setting mysetting;
    // Owned here while the renderer is queued a raw pointer, so it must outlive the rendering that
    // uses it.
    std::unique_ptr<CustomRenderPass> m_ScriptablePass;

    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
};

} // namespace zq
