/*
 * Queues one pass per camera that qualifies; when executed, the pass records the draws of all
 * active groups into one command buffer and submits it. The device, test toggle and camera are
 * checked before queueing, so the pass itself only checks the groups.
 */
#include "render/instancing/draw_mesh_instanced_render_feature.h"

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "render/instancing/test_instance.h"
#include "render/instancing/vad_gpu_instance_group.h"

namespace zq {

class DrawMeshInstancedRenderFeature::Pass : public ScriptableRenderPass {
public:
    Pass() : ScriptableRenderPass(NameOfCommandBuffer) {}
    void Execute(ScriptableRenderContext& context, RenderingData&) override {
        CommandBuffer cmd(NameOfCommandBuffer);
        for (VAD_GPUInstanceGroup* g : VAD_GPUInstanceGroup::actives()) {
            if (!g->mesh || !g->material || g->instances.empty()) continue;
            // One draw per material pass: 500 instances with a two-pass material make two draws of
            // 500.
            for (int pass = 0; pass < g->material->passCount(); ++pass)
                cmd.DrawMeshInstanced(g->mesh, 0, g->material, pass, static_cast<int>(g->instances.size()));
        }
        context.ExecuteCommandBuffer(cmd);
    }
};

DrawMeshInstancedRenderFeature::DrawMeshInstancedRenderFeature() = default;
// Defined here because destroying the unique_ptr needs the complete Pass type, which the header
// only declares.
DrawMeshInstancedRenderFeature::~DrawMeshInstancedRenderFeature() = default;

void DrawMeshInstancedRenderFeature::Create() { _pass = std::make_unique<Pass>(); }

void DrawMeshInstancedRenderFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) {
    const auto& device = Engine::current().device();
    if (device.graphicsShaderLevel <= 44 || !device.supportsInstancing) return;
    // Without a test object nothing is hidden.
    if (TestInstance* t = TestInstance::instance(); t && !t->show) return;
    if (!data.camera || data.camera->depth > 0 || data.camera->cameraType == CameraType::Preview) return;
    // Covers a call that comes before Create.
    if (!_pass) Create();
    _pass->renderPassEvent = settings.RenderPassEvent;
    // The renderer gets a plain pointer; this feature keeps ownership and must outlive its use.
    renderer.EnqueuePass(_pass.get());
}

} // namespace zq
