/*
 * Records a three-step blur on the camera image through two temporary targets, for cameras
 * carrying the UI tag. Create copies the feature's settings into the pass, AddRenderPasses gives
 * it the current colour target and queues it, Execute records and submits the commands, and
 * OnCameraCleanup releases the targets. Without a material the targets are still requested but the
 * image is left alone.
 */
#include "render/features/post_transition_blur_wave_pass.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "render/features/feature_materials.h"

#include <algorithm>

namespace zq {

using Pass = PostTransitionBlurWavePass::CustomRenderPass;

Pass::MaterialLibrary::MaterialLibrary()
    : ProjectorBlurMat(featureMaterial(projectorBlurShader, "PostTransitionBlurWavePass")) {}

void Pass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    using C = ShaderConstants;
    const RenderTextureDescriptor& target = renderingData.cameraTargetDescriptor;
    const int w = std::max(1, target.width);
    const int h = std::max(1, target.height);
    // A resolution below 1 reads as 1: the targets are never larger than the image.
    const int r = std::max(1, blurResolustion);
    const float rf = static_cast<float>(r);
    auto cmd = CommandBufferPool::Get(kBufferName);
    cmd->SetGlobalVector(C::_WaveParams, {waveIntensity, waveFrequency, maxRadius, waveSpeed});
    const std::shared_ptr<Material>& mat = m_Materials.ProjectorBlurMat;
    if (mat) {
        // Size first, then its reciprocals, so the shader has the step of one texel at hand.
        mat->SetVector(C::_SourceSize, {static_cast<float>(w), static_cast<float>(h),
                                        1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h)});
        // For a resolution of 2 this is 0.5, 0.5, 2, 2: the scale down to the reduced targets and
        // the scale back.
        mat->SetVector(C::_DownSampleScaleFactor, {1 / rf, 1 / rf, rf, rf});
    }
    RenderTextureDescriptor d;
    // Whole-number division: 1920 by 1080 at a resolution of 2 gives 960 by 540. An image smaller
    // than the divisor would give 0, hence the floor of 1.
    d.width = std::max(1, w / r);
    d.height = std::max(1, h / r);
    d.depthBufferBits = 0;
    d.colorFormat = target.colorFormat;
    // Requested with or without a material, because OnCameraCleanup releases both names
    // unconditionally.
    cmd->GetTemporaryRT(C::_PingTexture, d);
    cmd->GetTemporaryRT(C::_PongTexture, d);
    if (mat) {
        // Material passes 0, 1 and 2 go camera to ping, ping to pong and pong to camera, so no
        // step reads the target it writes. The source is set again before each step because the
        // commands run in the order recorded.
        cmd->SetGlobalTexture(C::sourceTex, cameraColorTarget);
        cmd->Blit(cameraColorTarget, C::_PingTexture, mat, 0);
        cmd->SetGlobalTexture(C::sourceTex, C::_PingTexture);
        cmd->Blit(C::_PingTexture, C::_PongTexture, mat, 1);
        cmd->SetGlobalTexture(C::sourceTex, C::_PongTexture);
        cmd->Blit(C::_PongTexture, cameraColorTarget, mat, 2);
    }
    context.ExecuteCommandBuffer(*cmd);
    // Goes back to the pool only after the context has been given its commands.
    CommandBufferPool::Release(std::move(cmd));
}

void Pass::OnCameraCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(ShaderConstants::_PingTexture);
    cmd.ReleaseTemporaryRT(ShaderConstants::_PongTexture);
}

PostTransitionBlurWavePass::~PostTransitionBlurWavePass() { Dispose(); }

// The settings are copied, so changing the feature's fields later has no effect until Create runs
// again; that also makes a new pass and fetches its material anew.
void PostTransitionBlurWavePass::Create() {
    m_ScriptablePass = std::make_unique<CustomRenderPass>();
    m_ScriptablePass->renderPassEvent = static_cast<RenderPassEvent>(passEvent);
    m_ScriptablePass->maxRadius = blurMaxRadius;
    m_ScriptablePass->blurResolustion = blurResolustion;
    m_ScriptablePass->waveIntensity = waveIntensity;
    m_ScriptablePass->waveFrequency = waveFrequency;
    m_ScriptablePass->waveSpeed = waveSpeed;
}

void PostTransitionBlurWavePass::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) {
    // By tag: the UI camera's object name is no part of the rule.
    if (!renderingData.camera || !renderingData.camera->gameObject().compareTag(kCameraTag)) return;
    if (!m_ScriptablePass) Create();
    // Must come before the pass is queued: Execute reads and writes the target stored here, which
    // can differ from camera to camera.
    m_ScriptablePass->Setup(renderer.cameraColorTarget());
    // The renderer gets a bare pointer; the feature keeps ownership and must outlive the queued
    // pass.
    renderer.EnqueuePass(m_ScriptablePass.get());
}

// Lets go of the material but keeps the pass object, so a pass executed after this draws nothing.
void PostTransitionBlurWavePass::Dispose() {
    if (m_ScriptablePass) m_ScriptablePass->m_Materials.ProjectorBlurMat.reset();
}

} // namespace zq
