/*
 * Blits the source last given to Setup into the camera's target; without a Setup, source_ is still
 * default-constructed when Execute reads it.
 */
#include "platform/render/final_blit_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/scriptable_render_context.h"

namespace zq {

FinalBlitPass::FinalBlitPass(RenderPassEvent event) : ScriptableRenderPass("FinalBlit", event) {}

void FinalBlitPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    CommandBuffer cmd(name);
    cmd.Blit(source_, RenderTargetIdentifier::CameraTarget());
    context.ExecuteCommandBuffer(cmd);
}

} // namespace zq
