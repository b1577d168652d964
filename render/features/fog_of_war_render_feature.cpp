/*
 * Adds a fog pass over the camera's colour while a FogOfWar component is live. AddRenderPasses
 * builds the pass on first use, gives it the colour target and enqueues it. Within the pass,
 * Configure requests a temporary target, Execute copies the fog settings, Render publishes them
 * and blits the colour through the fog material, and FrameCleanup releases the temporary.
 */
#include "render/features/fog_of_war_render_feature.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/shader.h"
#include "render/features/feature_materials.h"

namespace zq {

namespace {
constexpr const char* kFogTemp = "_fogTemp";
// The device's shader model needed for the fog (times ten).
constexpr int kFogShaderLevel = 35;

Vector4 asVector(Color c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

void AdditionPostProcessData::OnEnable() {
    // Has to run before the pass is constructed, since the constructor makes its material from
    // this shader; Create keeps that order.
    shaders.fogOfWar = Shader::Find(std::string(kHiddenShaderFolder) + "VAD_FogOfWar");
}

FogOfWarRenderFeature::FogOfWarRenderPass::FogOfWarRenderPass(const AdditionPostProcessData& data)
    : ScriptableRenderPass("FogOfWar", static_cast<RenderPassEvent>(548)) {
    m_Materials.FogOfWar = featureMaterial(data.shaders.fogOfWar, "FogOfWarRenderFeature");
}

void FogOfWarRenderFeature::FogOfWarRenderPass::Configure(CommandBuffer& cmd,
                                                          const RenderTextureDescriptor& cameraTextureDescriptor) {
    m_Descriptor = cameraTextureDescriptor;
    RenderTextureDescriptor d;
    d.width = m_Descriptor.width;
    d.height = m_Descriptor.height;
    // The temporary only carries colour between two blits, so it needs no depth and a single
    // sample.
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    d.colorFormat = m_format;
    cmd.GetTemporaryRT(kFogTemp, d);
}

void FogOfWarRenderFeature::FogOfWarRenderPass::Execute(ScriptableRenderContext& context,
                                                        RenderingData& renderingData) {
    FogOfWar* fog = FogOfWar::instance();
    // The settings are copied each time the pass executes, so changes to the component show in the
    // next frame.
    if (fog) m_FogOfWar = fog->m_FogParameter;
    auto cmd = CommandBufferPool::Get(profilerTag);
    cmd->Clear();
    {
        ProfilingScope scope(*cmd, "Fog Of War");
        // The level is in tenths, so 35 means shader model 3.5. Below it, or without a component,
        // the command buffer is still executed and returned to the pool, but holds no fog
        // commands.
        if (fog && Engine::current().device().graphicsShaderLevel >= kFogShaderLevel) Render(*cmd, renderingData);
    }
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
}

void FogOfWarRenderFeature::FogOfWarRenderPass::Render(CommandBuffer& cmd, RenderingData& renderingData) {
    const FogOfWar::FogParameter& p = m_FogOfWar;
    // Density is given in hundredths: the default 100 reaches the shader as 1.
    cmd.SetGlobalVector("_fogParams", {p.fogDensity / 100, p.fogDensityPower, p.extraFogHeightPower, p.skyAlpha});
    cmd.SetGlobalVector("_fogParams1",
                        {p.fogHeightStart, p.fogHeightEnd, p.extraFogHeightEnd, p.fogHeightPower});
    cmd.SetGlobalVector("_fogParams2", {p.FogTextureSpeed.x, p.FogTextureSpeed.y, p.FogTextureScale, 0});
    if (renderingData.camera) {
        cmd.SetGlobalMatrix("_InverseView", renderingData.camera->transform().localToWorldMatrix());
    }
    cmd.SetGlobalVector("_fogColor", asVector(p.color));
    cmd.SetGlobalVector("_fogColor1", asVector(p.color1));
    cmd.SetGlobalVector("_SSfogColor", asVector(p.SSfogColor));
    cmd.SetGlobalVector("_fogParams3",
                        {p.SSfogPower, p.FogColorTextureSpeed.x, p.FogColorTextureSpeed.y, p.FogColorTextureScale});
    // A null texture is not published, so the global keeps whatever was set before.
    if (p.FogTexture) cmd.SetGlobalTexture("_fogTexture", p.FogTexture);
    if (p.FogColorTexture) cmd.SetGlobalTexture("_fogColorTexture", p.FogColorTexture);
    float w = static_cast<float>(m_Descriptor.width);
    float h = static_cast<float>(m_Descriptor.height);
    // With dynamic scaling the size sent is the scaled one: 1920 x 1080 at a factor of 0.5 gives
    // 960, 540, 1/960 and 1/540. A side of 0 gets 0 as its reciprocal, which avoids the division.
    if (m_Descriptor.useDynamicScale) {
        w *= ScalableBufferManager::current().widthScaleFactor();
        h *= ScalableBufferManager::current().heightScaleFactor();
    }
    cmd.SetGlobalVector("_SourceSize", {w, h, w > 0 ? 1 / w : 0, h > 0 ? 1 / h : 0});
    // Without its material the pass draws nothing; the temporary still comes and goes.
    if (!m_Materials.FogOfWar) return;
    // Two blits, because the colour target cannot be read by the fog material while it is also
    // being written.
    cmd.Blit(cameraColorTargetIdent, kFogTemp, m_Materials.FogOfWar, 0);
    cmd.Blit(kFogTemp, cameraColorTargetIdent);
}

void FogOfWarRenderFeature::FogOfWarRenderPass::FrameCleanup(CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(kFogTemp); }

FogOfWarRenderFeature::~FogOfWarRenderFeature() { Dispose(); }

void FogOfWarRenderFeature::Create() {
    if (!postData) return;
    postData->OnEnable();
    m_FogOfWarRenderPass = std::make_unique<FogOfWarRenderPass>(*postData);
}

void FogOfWarRenderFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) {
    if (!FogOfWar::instance()) return;
    if (renderingData.camera && renderingData.camera->gameObject().name() == uiCameraName) return;
    // Checked before Create, which makes no pass without postData; after this line the pass
    // pointer is sure to be set.
    if (!postData) return;
    if (!m_FogOfWarRenderPass) Create();
    // Set on every call, because the target belongs to the renderer passed in.
    m_FogOfWarRenderPass->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(m_FogOfWarRenderPass.get());
}

void FogOfWarRenderFeature::Dispose() {
    // Lets go of the material and keeps the pass object; Render returns before its blits when the
    // material is null.
    if (m_FogOfWarRenderPass) m_FogOfWarRenderPass->m_Materials.FogOfWar.reset();
}

} // namespace zq
