/*
 * Adds motion blur to a camera in two passes, one that writes motion vectors and a later one that
 * blurs the image. For each camera AddRenderPasses checks the volume's blur values, updates that
 * camera's matrix history, then sets up and queues both passes. The vector pass reads the previous
 * matrix from that history. Its texture lives until FrameCleanup, so it is still there when the
 * blur runs after the transparent objects.
 */
#include "render/features/motion_render_feature.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/gl.h"
#include "platform/render/material.h"
#include "platform/render/quality_settings.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/volume_stack.h"
#include "render/features/feature_materials.h"

#include <algorithm>

namespace zq {

MotionVectorRenderPass::MotionVectorRenderPass()
    : ScriptableRenderPass("MotionVectors", RenderPassEvent::AfterRenderingOpaques) {}

void MotionVectorRenderPass::Setup(MobileMotionData* motionData, int mask) {
    // Points into the feature's map, whose entries stay at the same address while others come and
    // go. The record must not be erased before Execute has run.
    m_MotionData = motionData;
    layerMask = mask;
    if (!m_CameraMaterial) m_CameraMaterial = featureMaterial(CameraShader, "MotionVectorRenderPass");
    if (!m_ObjectMaterial) m_ObjectMaterial = featureMaterial(ObjectShader, "MotionVectorRenderPass");
}

void MotionVectorRenderPass::Configure(CommandBuffer& cmd,
                                       const RenderTextureDescriptor& cameraTextureDescriptor) {
    cmd.GetTemporaryRT(MotionVectorTexture, cameraTextureDescriptor);
    m_MotionVectorHandle = true;
    cmd.SetRenderTarget(MotionVectorTexture);
    // Zero stands for no motion, so pixels that no draw touches stay still.
    cmd.ClearRenderTarget(true, true, {0, 0, 0, 0});
}

void MotionVectorRenderPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    Camera* camera = renderingData.camera;
    if (!camera || camera->cameraType == CameraType::Preview || !m_MotionData) return;
    auto cmd = CommandBufferPool::Get(ProfileingTag);
    {
        ProfilingScope scope(*cmd, ProfileingTag);
        cmd->SetGlobalMatrix(PreviousViewProjectionMatrix, m_MotionData->PreviousViewProjectionMatrix());
        camera->depthTextureMode |= Camera::DepthTextureDepth | Camera::DepthTextureMotionVectors;
        // Three vertices without a mesh make one triangle that covers the whole screen.
        if (m_CameraMaterial) cmd->DrawProcedural(Matrix4x4::identity(), m_CameraMaterial, 0, 3, 1);
        // DrawRenderers below goes to the context and not through this buffer. The camera's motion
        // has to be submitted first, or it would be drawn over the objects' own motion.
        context.ExecuteCommandBuffer(*cmd);
        cmd->Clear();

        ScriptableCullingParameters culling{camera->cullingMask};
        // Culling uses the pass's layers and the filter below uses the camera's, so an object must
        // be in both. With masks 6 and 3 only layer 1 is drawn.
        culling.cullingMask = layerMask;
        const CullingResults cull = context.Cull(culling);
        DrawingSettings drawing;
        drawing.shaderPassNames = {s_ShaderTags};
        drawing.sorting = SortingCriteria::CommonOpaque;
        drawing.perObjectData = PerObjectMotionVectors;
        if (auto asset = QualitySettings::current().renderPipeline())
            drawing.enableDynamicBatching = asset->supportsDynamicBatching;
        drawing.enableInstancing = true;
        // Objects are drawn with pass 0 of this material in place of their own, so they write
        // motion and not colour.
        drawing.overrideMaterial = m_ObjectMaterial;
        drawing.overrideMaterialPassIndex = 0;
        FilteringSettings filtering;
        filtering.renderQueueRange = RenderQueueRange::opaque();
        filtering.layerMask = camera->cullingMask;
        // Without its material the object motion is not drawn.
        if (m_ObjectMaterial) context.DrawRenderers(cull, drawing, filtering);
    }
    // Runs whatever the profiling scope recorded as it closed, which is why it comes after the
    // inner block.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(std::move(cmd));
}

void MotionVectorRenderPass::FrameCleanup(CommandBuffer& cmd) {
    // The flag limits the release to a texture that Configure has taken, and only once.
    if (!m_MotionVectorHandle) return;
    cmd.ReleaseTemporaryRT(MotionVectorTexture);
    m_MotionVectorHandle = false;
}

MotionBlurRenderPass::MotionBlurRenderPass()
    : ScriptableRenderPass("MotionBlur", RenderPassEvent::AfterRenderingTransparents) {}

void MotionBlurRenderPass::Setup(const MobileMotionBlur& motionBlur) {
    // Copies the values, so the pass does not depend on the volume's component after Setup.
    m_MotionBlur = motionBlur;
    if (!m_Material) m_Material = featureMaterial(MotionBlurShader, "MotionBlurRenderPass");
    renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
}

void MotionBlurRenderPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    Camera* camera = renderingData.camera;
    if (!camera || camera->cameraType == CameraType::Preview) return;
    auto cmd = CommandBufferPool::Get(ProfileingTag);
    {
        ProfilingScope scope(*cmd, ProfileingTag);
        if (m_Material) {
            m_Material->SetFloat("_Intensity", m_MotionBlur.intensity.value);
            m_Material->SetFloat("_Threshold", m_MotionBlur.threshold.value);
        }
        const MotionBlurQuality q = m_MotionBlur.quality.value;
        // A 1920 by 1080 view is blurred at 960 by 540 for Low and Medium, and at full size for
        // High.
        const int d = q == MotionBlurQuality::High ? 1 : 2;
        RenderTextureDescriptor desc;
        desc.width = std::max(1, camera->scaledPixelWidth() / d);
        desc.height = std::max(1, camera->scaledPixelHeight() / d);
        desc.depthBufferBits = 16;
        desc.colorFormat = renderingData.cameraTargetDescriptor.colorFormat;
        cmd->GetTemporaryRT(kBlurTarget, desc);
        if (m_Material) {
            // The quality's number is also the shader pass: 0 for Low, 1 for Medium, 2 for High.
            // The blur goes through the temporary because the camera image cannot be read and
            // written in the same draw.
            cmd->Blit(RenderTargetIdentifier::CameraTarget(), kBlurTarget, m_Material, static_cast<int>(q));
            cmd->Blit(kBlurTarget, RenderTargetIdentifier::CameraTarget());
        }
        // Taken and released in the same buffer, so this pass needs no FrameCleanup.
        cmd->ReleaseTemporaryRT(kBlurTarget);
    }
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(std::move(cmd));
}

MotionRenderFeature::~MotionRenderFeature() { Dispose(); }

void MotionRenderFeature::Create() {
    name = kName;
    // Existing passes are kept, so calling Create again does not invalidate pointers already
    // queued.
    if (!m_MotionVectorRenderPass) m_MotionVectorRenderPass = std::make_unique<MotionVectorRenderPass>();
    if (!m_MotionBlurRenderPass) m_MotionBlurRenderPass = std::make_unique<MotionBlurRenderPass>();
}

void MotionRenderFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) {
    Camera* camera = renderingData.camera;
    if (!camera || !renderingData.postProcessingEnabled) return;
    const MobileMotionBlur* blur = VolumeManager::current().GetComponent<MobileMotionBlur>();
    // Returning here leaves the camera's history untouched, so it moves on only in frames where
    // the blur is active.
    if (!blur || !blur->IsActive() || camera->cameraType == CameraType::SceneView) return;
    if (!m_MotionVectorRenderPass) Create();

    // Dead cameras go before the lookup. The key is an address, and a new camera placed at a
    // destroyed one's address would otherwise inherit its history.
    std::erase_if(m_MotionDatas, [](const auto& e) { return !e.second.camera.get(); });
    auto it = m_MotionDatas.find(camera);
    if (it == m_MotionDatas.end()) it = m_MotionDatas.emplace(camera, Entry{Ref<Camera>(camera), {}}).first;
    MobileMotionData& data = it->second.data;

    // The flag asks for the projection as used when drawing into a texture, which can differ from
    // the camera's own in depth range and vertical direction.
    const Matrix4x4 p = GL::GetGPUProjectionMatrix(camera->projectionMatrix(), true);
    const Matrix4x4 v = camera->worldToCameraMatrix();
    // The product applies the view first, then the projection. If frame 10 gave A and frame 11
    // gives B, previous is A; a second render in frame 11 with C makes C current and leaves A as
    // previous.
    data.Update(p * v, Engine::current().time().frameCount());

    // One pair of passes serves all cameras, so both are set up afresh for this one before being
    // queued.
    m_MotionVectorRenderPass->Setup(&data, layerMask);
    renderer.EnqueuePass(m_MotionVectorRenderPass.get());
    m_MotionBlurRenderPass->Setup(*blur);
    renderer.EnqueuePass(m_MotionBlurRenderPass.get());
}

// Only the materials are dropped. The passes remain, and their Setup fetches a material again when
// it finds none.
void MotionRenderFeature::Dispose() {
    if (m_MotionVectorRenderPass) {
        m_MotionVectorRenderPass->m_CameraMaterial.reset();
        m_MotionVectorRenderPass->m_ObjectMaterial.reset();
    }
    if (m_MotionBlurRenderPass) m_MotionBlurRenderPass->m_Material.reset();
}

const MobileMotionData* MotionRenderFeature::motionData(const Camera& camera) const {
    auto it = m_MotionDatas.find(&camera);
    // A destroyed camera's record can linger until the next AddRenderPasses that gets as far as
    // the clean-up, so the weak reference is checked here too.
    return it == m_MotionDatas.end() || !it->second.camera.get() ? nullptr : &it->second.data;
}

} // namespace zq
