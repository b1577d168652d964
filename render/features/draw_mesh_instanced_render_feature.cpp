/*
 * Queues one pass that draws the active instance groups, after checking device, test toggle and
 * camera on each request. The groups are read when the pass executes, not when it is enqueued, so
 * a group enabled in between is still drawn. All draws go into one pooled command buffer, which is
 * submitted once and then returned.
 */
#include "render/features/draw_mesh_instanced_render_feature.h"

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "render/features/vad_gpu_instance_group.h"
#include "render/instancing/test_instance.h"

namespace zq {

namespace {
constexpr int kInstancingShaderLevel = 45;
} // namespace

void DrawMeshInstancedRenderFeature::DrawMeshInstancedRenderPass::Execute(ScriptableRenderContext& context,
                                                                          RenderingData&) {
    auto cmd = CommandBufferPool::Get(NameOfCommandBuffer);
    cmd->Clear();
    // Shader pass is the outer loop: with groups A and B the order is A0, B0, A1, B1.
    for (int pass = 0; pass < 2; ++pass)
        for (VAD_GPUInstanceGroup* g : VAD_GPUInstanceGroup::actives()) {
            // A group without a material, mesh or instances is skipped before its buffer is
            // touched, so no draw has a count of zero.
            if (!g->material() || !g->Mesh() || g->InstanceInfos().empty()) continue;
            // The list may have changed since the late update: the draw reads the buffer as it now is.
            g->EnsureBuffer();
            cmd->DrawMeshInstancedProcedural(g->Mesh(), 0, g->material(), pass,
                                             static_cast<int>(g->InstanceInfos().size()),
                                             &g->materialPropertyBlock());
        }
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
}

DrawMeshInstancedRenderFeature::DrawMeshInstancedRenderFeature() = default;
DrawMeshInstancedRenderFeature::~DrawMeshInstancedRenderFeature() = default;

// An event below the minimum is raised to it, so 100 becomes 150. The raised value is written back
// to the settings, which then show the event really used.
void DrawMeshInstancedRenderFeature::Create() {
    if (static_cast<int>(settings.RenderPassEvent) < kEarliestEvent)
        settings.RenderPassEvent = static_cast<RenderPassEvent>(kEarliestEvent);
    _pass = std::make_unique<DrawMeshInstancedRenderPass>(settings.RenderPassEvent);
}

void DrawMeshInstancedRenderFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) {
    const auto& device = Engine::current().device();
    if (device.graphicsShaderLevel < kInstancingShaderLevel || !device.supportsInstancing) return;
    // The toggle counts only when a test instance exists; without one the groups are drawn.
    if (TestInstance* t = TestInstance::instance(); t && !t->show) return;
    if (!data.camera || data.camera->depth > 0 || data.camera->cameraType == CameraType::Preview) return;
    // The pass is made on first need, so this works without an earlier Create. The renderer gets a
    // plain pointer while the feature keeps ownership.
    if (!_pass) Create();
    renderer.EnqueuePass(_pass.get());
}

} // namespace zq
