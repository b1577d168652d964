#pragma once
#include "platform/render/render_pass_event.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>

namespace zq {

// Draws every enabled instance group with one instanced draw per group, for
// game cameras of depth 0 or less, on devices with shader level 45 or more
// that support instancing, unless the test toggle hides them.
class DrawMeshInstancedRenderFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* NameOfCommandBuffer = "DrawInstance";
    const char* typeName() const override { return "DrawMeshInstancedRenderFeature"; }

    struct Settings {
        zq::RenderPassEvent RenderPassEvent = zq::RenderPassEvent::AfterRenderingOpaques;
    };
    Settings settings;

    DrawMeshInstancedRenderFeature();
    ~DrawMeshInstancedRenderFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;

private:
    class Pass;
    std::unique_ptr<Pass> _pass;
};

} // namespace zq
