/*
 * Records one command buffer per camera, the first time that camera is about to render the object,
 * and leaves it attached to be replayed on later frames. The list of cameras prevents a second
 * attachment and lets Cleanup take the buffers off again. Changes to the objects or the material
 * therefore show only after a disable and enable.
 */
#include "render/features/depth_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_command_buffers.h"
#include "platform/render/command_buffer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace zq {

// A destroyed camera yields null and is skipped, as there is nothing left to detach from; its
// entry goes with the rest.
void DepthRenderer::Cleanup() {
    auto& buffers = CameraCommandBuffers::current();
    for (auto& [camera, cmd] : m_Cameras)
        if (Camera* c = camera.get()) buffers.RemoveCommandBuffer(*c, CameraEvent::BeforeForwardOpaque, cmd);
    m_Cameras.clear();
}

void DepthRenderer::onEnable() {
    Cleanup();
    // A non-zero handle means the callback is already registered, so enabling twice does not
    // register it twice.
    if (!willRender_)
        willRender_ = RenderPipeline::current().addWillRenderObject(
            gameObject(), [this](Camera& c) { OnWillRenderObject(c); });
}

void DepthRenderer::onDisable() {
    Cleanup();
    if (willRender_) RenderPipeline::current().removeWillRenderObject(willRender_);
    willRender_ = 0;
}

void DepthRenderer::OnWillRenderObject(Camera& camera) {
    if (objs.empty() || !mat) return;
    if (!isActiveAndEnabled()) {
        Cleanup();
        return;
    }
    // Dead cameras are dropped before the search, so the list does not grow as cameras come and
    // go.
    std::erase_if(m_Cameras, [](const auto& e) { return !e.first.get(); });
    for (const auto& e : m_Cameras)
        if (e.first.get() == &camera) return;
    auto cmd = std::make_shared<CommandBuffer>("DepthBuffer");
    const auto& screen = Engine::current().screen();
    // Half the screen each way: 1920 by 1080 gives 960 by 540. The size is fixed at recording.
    cmd->GetTemporaryRT("_Temp1", screen.width / 2, screen.height / 2, 24);
    cmd->SetRenderTarget(RenderTargetIdentifier("_Temp1"));
    cmd->ClearRenderTarget(true, true, {0, 0, 0, 0});
    for (const Ref<GameObject>& o : objs) {
        GameObject* go = o.get();
        Renderer* r = go ? go->getComponent<Renderer>() : nullptr;
        if (r) cmd->DrawRenderer(*r, mat);
    }
    cmd->SetGlobalTexture("_CustomDepthNormalsTexture", RenderTargetIdentifier("_Temp1"));
    CameraCommandBuffers::current().AddCommandBuffer(camera, CameraEvent::BeforeForwardOpaque, cmd);
    m_Cameras.emplace_back(Ref<Camera>(camera), cmd);
    cmd_depth = cmd;
}

void DepthRenderer::remapReferences(const ObjectRemap& copies) {
    for (auto& o : objs) copies.apply(o);
}

} // namespace zq
