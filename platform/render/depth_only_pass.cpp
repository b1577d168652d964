#include "platform/render/depth_only_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"

#include <algorithm>

namespace zq {

DepthOnlyPass::DepthOnlyPass(RenderPassEvent event) : ScriptableRenderPass("DepthPrepass", event) {}

void DepthOnlyPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) {
    RenderTextureDescriptor d;
    d.width = width_ = std::max(1, cameraTextureDescriptor.width);
    d.height = height_ = std::max(1, cameraTextureDescriptor.height);
    d.depthBufferBits = 32;
    d.colorFormat = RenderTextureFormat::Depth;
    cmd.GetTemporaryRT(kDepthTexture, d);
    taken_ = true;
    cmd.SetRenderTarget(kDepthTexture);
    cmd.ClearRenderTarget(true, false, {0, 0, 0, 0});
}

void DepthOnlyPass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    CullingResults opaque;
    opaque.visibleRenderers = data.opaque;
    DrawingSettings drawing;
    drawing.shaderPassNames = {"DepthOnly"};
    drawing.sorting = SortingCriteria::CommonOpaque;
    FilteringSettings filtering;
    filtering.renderQueueRange = RenderQueueRange::opaque();
    const TargetRecord colour = context.colorAttachment();
    context.setColorAttachment({kDepthTexture, width_, height_});
    context.DrawRenderers(opaque, drawing, filtering);
    context.setColorAttachment(colour);
    CommandBuffer cmd(name);
    cmd.SetGlobalTexture(kDepthTexture, kDepthTexture);
    context.ExecuteCommandBuffer(cmd);
}

void DepthOnlyPass::OnCameraCleanup(CommandBuffer& cmd) {
    if (taken_) cmd.ReleaseTemporaryRT(kDepthTexture);
    taken_ = false;
}

} // namespace zq
