/*
 * Runs the main camera's colour target through a material into a temporary target and copies the
 * result back. The feature gives its pass the target before queueing it. The pass takes the
 * temporary in Execute and gives it up in FrameCleanup.
 */
#include "render/features/full_scene_tint.h"

#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"

namespace zq {

void FullSceneTint::CustomRenderPass::Execute(ScriptableRenderContext& context,
                                              RenderingData& renderingData) {
    auto cmd = CommandBufferPool::Get(kBufferName);
    if (mat) mat->SetColor("_Color", color);
    cmd->GetTemporaryRT(_TempTarget, renderingData.cameraTargetDescriptor);
    // A tint without a material draws nothing; the target still comes and goes.
    if (mat) {
        // A target cannot be read and written in the same draw, so material pass 0 draws into the
        // temporary and a plain copy brings it back.
        cmd->Blit(source, _TempTarget, mat, 0);
        cmd->Blit(_TempTarget, source);
    }
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
}

void FullSceneTint::CustomRenderPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(_TempTarget);
}

void FullSceneTint::Create() {
    // The pass copies the settings here, so later changes to mysetting take effect only after
    // another Create.
    m_ScriptablePass = std::make_unique<CustomRenderPass>(mysetting.mat, mysetting.Event, mysetting.Color);
}

void FullSceneTint::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) {
    if (!renderingData.camera || renderingData.camera != Camera::main()) return;
    if (!m_ScriptablePass) Create();
    m_ScriptablePass->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(m_ScriptablePass.get());
}

} // namespace zq
