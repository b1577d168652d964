/*
 * Draws the camera's opaque renderers into a temporary depth target and then publishes it as a
 * global texture. Configure takes the target and sets the size that Execute attaches, so it has to
 * run first. OnCameraCleanup gives the target back.
 */
#include "platform/render/depth_only_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/shadow_utils.h"

#include <algorithm>

namespace zq {

DepthOnlyPass::DepthOnlyPass(RenderPassEvent event) : ScriptableRenderPass("DepthPrepass", event) {}

void DepthOnlyPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) {
    width_ = std::max(1, cameraTextureDescriptor.width);
    height_ = std::max(1, cameraTextureDescriptor.height);
    ShadowUtils::GetTemporaryDepthTarget(cmd, kDepthTexture, width_, height_, 32);
    taken_ = true;
}

void DepthOnlyPass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    CullingResults opaque;
    opaque.visibleRenderers = data.opaque;
    DrawingSettings drawing;
    drawing.shaderPassNames = {"DepthOnly"};
    drawing.sorting = SortingCriteria::CommonOpaque;
    FilteringSettings filtering;
    filtering.renderQueueRange = RenderQueueRange::opaque();
    {
        // The inner block ends the attachment scope before the depth texture is set as a global
        // for shaders.
        ScriptableRenderContext::AttachmentScope into(context, {kDepthTexture, width_, height_});
        context.DrawRenderers(opaque, drawing, filtering);
    }
    CommandBuffer cmd(name);
    cmd.SetGlobalTexture(kDepthTexture, kDepthTexture);
    context.ExecuteCommandBuffer(cmd);
}

void DepthOnlyPass::OnCameraCleanup(CommandBuffer& cmd) {
    // taken_ keeps a clean-up without a Configure, or a second clean-up, from releasing a target
    // not held.
    if (taken_) cmd.ReleaseTemporaryRT(kDepthTexture);
    taken_ = false;
}

} // namespace zq
