#pragma once
#include "platform/render/render_pass_event.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>

namespace zq {

// Draws every enabled instance group, one instanced procedural draw per
// group and shader pass (all groups with pass 0, then with pass 1), for game
// cameras of depth 0 or less, on devices with shader level 45 or more that
// support instancing, unless the test toggle hides them.
class DrawMeshInstancedRenderFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* NameOfCommandBuffer = "DrawInstance";
    // The event before the depth pre-passes: the earliest the pass may run.
    static constexpr int kEarliestEvent = 150;
    const char* typeName() const override { return "DrawMeshInstancedRenderFeature"; }

    struct Settings {
        zq::RenderPassEvent RenderPassEvent = zq::RenderPassEvent::AfterRenderingOpaques;
    };
    Settings settings;

    class DrawMeshInstancedRenderPass : public ScriptableRenderPass {
    public:
        explicit DrawMeshInstancedRenderPass(zq::RenderPassEvent event)
            : ScriptableRenderPass(NameOfCommandBuffer, event) {}
        void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    };

    DrawMeshInstancedRenderFeature();
    ~DrawMeshInstancedRenderFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;

private:
    std::unique_ptr<DrawMeshInstancedRenderPass> _pass;
};

} // namespace zq
