/*
 * Records the downsampling of the screen's motion vectors. Material pass 3 makes a half-size copy,
 * pass 4 halves it again level by level, and pass 5 writes the last level into the sample area.
 * Setup must come before Execute, and Release only after the sample area has been read.
 */
#include "render/features/motion_blur_render_post.h"

#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/scriptable_render_context.h"
#include "render/features/feature_materials.h"
#include "render/volume/motion_blur_new.h"

#include <algorithm>

namespace zq {

namespace {

std::array<std::string, MotionBlurRenderPost::MaxBlurInterations> downIds() {
    std::array<std::string, MotionBlurRenderPost::MaxBlurInterations> ids;
    for (int i = 0; i < MotionBlurRenderPost::MaxBlurInterations; ++i)
        ids[static_cast<std::size_t>(i)] = "_motionBlurDownId" + std::to_string(i);
    return ids;
}

// Two half-float channels are all motion vectors need; point sampled so
// neighbouring motions are not averaged away.
RenderTextureDescriptor vectorTarget(int width, int height) {
    RenderTextureDescriptor d;
    // Integer division can reach 0 on a small or very flat view, and a target needs at least one
    // pixel each way.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.depthBufferBits = 0;
    d.colorFormat = RenderTextureFormat::RGHalf;
    return d;
}

} // namespace

const std::array<std::string, MotionBlurRenderPost::MaxBlurInterations> MotionBlurRenderPost::blurDownId = downIds();

void MotionBlurRenderPost::Setup(const MotionBlurNew& motionBlur) {
    // Only the address is kept, so the component must still exist when Execute runs.
    m_MotionBlur = &motionBlur;
    if (!m_Material) m_Material = featureMaterial(kShaderName, "MotionBlurRenderPost");
}

void MotionBlurRenderPost::Execute(CommandBuffer& cmd, const Camera& camera) {
    if (camera.cameraType == CameraType::Preview || !m_MotionBlur) return;
    ProfilingScope scope(cmd, kProfilingTag);
    if (m_Material) m_Material->SetFloat("_Intensity", m_MotionBlur->intensity);
    // Counts the half-size step too: 1 adds no further level, and 8 adds at most seven.
    const int m = std::clamp(m_MotionBlur->interations, 1, MaxBlurInterations);
    const int w = camera.scaledPixelWidth();
    const int h = camera.scaledPixelHeight();

    cmd.GetTemporaryRT(downsize2Id, vectorTarget(w / 2, h / 2));
    if (m_Material) cmd.Blit(_MotionVectorTexture, downsize2Id, m_Material, 3);
    std::string last = downsize2Id;
    // The half-size target is already done, so the levels start at a quarter. With a width of 640
    // and 8 iterations they are 160, 80, 40, 20, 10 and 5 wide; the next would be 2, so the loop
    // ends with k at 6.
    int d = 4;
    int k = 0;
    // Stops before a level narrower than five pixels.
    while (k < m - 1 && w / d > 4) {
        const std::string& id = blurDownId[static_cast<std::size_t>(k)];
        cmd.GetTemporaryRT(id, vectorTarget(w / d, h / d));
        if (m_Material) cmd.Blit(last, id, m_Material, 4);
        last = id;
        d *= 2;
        ++k;
    }
    // The size is fixed at an eighth however many levels ran, so the last level may be enlarged or
    // shrunk here.
    cmd.GetTemporaryRT(sample3x3Id, vectorTarget(w / 8, h / 8));
    if (m_Material) cmd.Blit(last, sample3x3Id, m_Material, 5);
    // The levels can go once the last blit has read them, but the sample area stays until Release.
    cmd.ReleaseTemporaryRT(downsize2Id);
    for (int i = 0; i < k; ++i) cmd.ReleaseTemporaryRT(blurDownId[static_cast<std::size_t>(i)]);
    cmd.SetGlobalTexture(sample3x3Id, sample3x3Id);
}

void MotionBlurRenderPost::Release(CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(sample3x3Id); }

void MotionBlurRenderPost::ExecuteCommand(ScriptableRenderContext& context, CommandBuffer& cmd) {
    context.ExecuteCommandBuffer(cmd);
    // Without the clear, the commands already run would run again with the next ones recorded into
    // this buffer.
    cmd.Clear();
}

} // namespace zq
