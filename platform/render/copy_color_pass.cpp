/*
 * Copies a source target into a named temporary texture, optionally at reduced size. Setup must
 * come first, since it supplies the names and the mode that Configure and Execute read. Configure
 * takes the temporary, Execute records and runs the blit, and OnCameraCleanup gives the temporary
 * back.
 */
#include "platform/render/copy_color_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/scriptable_render_context.h"

#include <algorithm>

namespace zq {

CopyColorPass::CopyColorPass(RenderPassEvent event, std::shared_ptr<Material> samplingMaterial)
    : ScriptableRenderPass("CopyColor", event), material_(std::move(samplingMaterial)) {}

void CopyColorPass::Setup(RenderTargetIdentifier source, std::string destination, Downsampling downsampling) {
    source_ = std::move(source);
    destination_ = std::move(destination);
    downsampling_ = downsampling;
}

void CopyColorPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) {
    RenderTextureDescriptor d = cameraTextureDescriptor;
    // The copy needs neither multisampling nor depth, whatever the camera's target has.
    d.msaaSamples = 1;
    d.depthBufferBits = 0;
    // Every mode other than None and _2xBilinear divides by 4, so 1920 x 1080 becomes 480 x 270.
    const int divisor = downsampling_ == Downsampling::None          ? 1
                        : downsampling_ == Downsampling::_2xBilinear ? 2
                                                                     : 4;
    // Integer division can reach 0, as 3 / 4 does, so each side is held to at least 1 pixel.
    d.width = std::max(1, d.width / divisor);
    d.height = std::max(1, d.height / divisor);
    cmd.GetTemporaryRT(destination_, d);
    taken_ = true;
}

void CopyColorPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    auto cmd = CommandBufferPool::Get("Copy Color");
    {
        // The inner block ends the scope before the buffer is executed, so the closing sample is
        // recorded in time to run.
        ProfilingScope scope(*cmd, "Copy Color");
        // Without a material, _4xBox falls back to the plain blit.
        if (downsampling_ == Downsampling::_4xBox && material_) {
            cmd->Blit(source_, destination_, material_, 0);
        } else {
            cmd->Blit(source_, destination_);
        }
    }
    context.ExecuteCommandBuffer(*cmd);
    // Released after execution, because Release clears the commands.
    CommandBufferPool::Release(std::move(cmd));
}

void CopyColorPass::OnCameraCleanup(CommandBuffer& cmd) {
    // Releases only what Configure took, and at most once for each time it ran.
    if (!taken_) return;
    cmd.ReleaseTemporaryRT(destination_);
    taken_ = false;
}

} // namespace zq
