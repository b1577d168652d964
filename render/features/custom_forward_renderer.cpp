/*
 * Decides for each camera which passes run and which colour target they draw into. Setup first
 * collects the reasons for an intermediate target and takes one if there are any, then queues the
 * shadow, depth, sky, copy and post-processing passes, lets the features add theirs, and adds a
 * final blit where nothing else brings the image to the camera's target. The pass objects are kept
 * from camera to camera, though Setup replaces the copy pass once. FinishRendering gives back the
 * target that Setup took, with colorTextureTaken_ carrying that fact between them.
 */
#include "render/features/custom_forward_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/layer_mask.h"
#include "platform/render/light.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_globals.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scene_lights.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/feature_materials.h"

#include <algorithm>
#include <cmath>

namespace zq {

// The final post-processing pass gets the event one past AfterRendering, so it sorts behind passes
// queued at AfterRendering itself. A layer of -1 turns off the dialogue rule in
// SetupCullingParameters.
CustomForwardRenderer::CustomForwardRenderer(bool useCustomTarget)
    : m_MainLightShadowCasterPass(std::make_unique<CustomMainLightShadowCasterPass>()),
      m_PostProcessPass(
          std::make_unique<CustomPostProcessPass>(RenderPassEvent::BeforeRenderingPostProcessing, false)),
      m_FinalPostProcessPass(std::make_unique<CustomPostProcessPass>(
          static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::AfterRendering) + 1), true)),
      m_isUseCustomTarget(useCustomTarget),
      // A renderer made outside a running engine has no project layers to look in.
      Layer_DialogueActor(Engine::tryCurrent() ? LayerMask::NameToLayer("DialogueActor") : -1) {
    m_AdditionalLightsShadowCasterPass = std::make_unique<AdditionalLightsShadowCasterPass>();
    m_DepthPrepass = std::make_unique<DepthOnlyPass>();
    m_DrawSkyboxPass = std::make_unique<DrawSkyboxPass>();
    // This pass has no material yet; Setup swaps in one that has, the first time a camera needs
    // the opaque copy.
    m_CopyColorPass = std::make_unique<CopyColorPass>(RenderPassEvent::AfterRenderingSkybox, nullptr);
    m_FinalBlitPass = std::make_unique<FinalBlitPass>();
}

CustomForwardRenderer::~CustomForwardRenderer() = default;

void CustomForwardRenderer::SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                                   RenderingData& renderingData) {
    // The shorter distance has to be written before the base call, which works from the same
    // renderingData.
    if (Layer_DialogueActor >= 0 && renderingData.camera &&
        renderingData.camera->gameObject().layer() == Layer_DialogueActor)
        renderingData.maxShadowDistance = 1;
    ScriptableRenderer::SetupCullingParameters(cullingParameters, renderingData);
}

// The reasons add up as bits: a screen camera with post-processing and a render scale of 0.8, and
// nothing else, gives 2 + 8 = 10.
int CustomForwardRenderer::IntermediateTargetReasons(const RenderingData& data) const {
    const Camera* camera = data.camera;
    if (!camera || data.isOverlay || camera->cameraType == CameraType::Preview) return 0;
    int reasons = 0;
    if (!m_isUseCustomTarget && !rendererFeatures().empty()) reasons |= kFeatures;
    if (data.postProcessingEnabled) reasons |= kPostProcessing;
    auto asset = QualitySettings::current().renderPipeline();
    if (asset && asset->supportsCameraOpaqueTexture) reasons |= kOpaqueTexture;
    if (!camera->targetTexture) {
        if (asset && asset->supportsHDR && camera->allowHDR) reasons |= kHDR;
        // The small tolerance keeps a scale that is 1 apart from rounding from costing an extra
        // target.
        if (asset && std::fabs(asset->renderScale - 1.0f) > 1e-5f) reasons |= kRenderScale;
        if (!camera->captureActions().empty()) reasons |= kCaptureActions;
    }
    return reasons;
}

Light* CustomForwardRenderer::MainLight() {
    return Engine::tryCurrent() ? SceneLights::current().mainLight() : nullptr;
}

void CustomForwardRenderer::Setup(ScriptableRenderContext& context, RenderingData& data) {
    const int reasons = IntermediateTargetReasons(data);
    const bool intermediate = reasons != 0;
    RenderTextureDescriptor colorDescriptor = data.cameraTargetDescriptor;
    auto asset = QualitySettings::current().renderPipeline();
    if (intermediate) {
        // A non-zero reason implies a camera, so it is not tested again here. A camera with its
        // own target texture keeps its full size. At scale 0.75, 1920 x 1080 becomes 1440 x 810;
        // the lower bound of 1 matters when a tiny size truncates to 0.
        const float scale = data.camera->targetTexture || !asset ? 1.0f : asset->renderScale;
        colorDescriptor.width = std::max(1, static_cast<int>(colorDescriptor.width * scale));
        colorDescriptor.height = std::max(1, static_cast<int>(colorDescriptor.height * scale));
        colorDescriptor.depthBufferBits = 0;
        colorDescriptor.msaaSamples = 1;
        // RGB111110Float is the compact choice but stores no alpha; devices without it get the
        // default HDR format.
        if (reasons & kHDR)
            colorDescriptor.colorFormat = Engine::current().device().supportsRGB111110Float
                                              ? RenderTextureFormat::RGB111110Float
                                              : RenderTextureFormat::DefaultHDR;
        CommandBuffer cmd("CreateCameraRenderTarget");
        cmd.GetTemporaryRT(kCameraColorTexture, colorDescriptor);
        context.beginPass(cmd.name, static_cast<int>(RenderPassEvent::BeforeRendering));
        context.ExecuteCommandBuffer(cmd);
        colorTextureTaken_ = true;
    }
    const RenderTargetIdentifier colorTarget =
        intermediate ? RenderTargetIdentifier(kCameraColorTexture) : RenderTargetIdentifier::CameraTarget();

    // This runs for overlay cameras too, because besides queueing passes it switches off shadow
    // keywords that an earlier camera may have left on.
    setupShadows(context, data);
    if (data.camera && !data.isOverlay) {
        const Camera& camera = *data.camera;
        if ((asset && asset->supportsCameraDepthTexture) || (camera.depthTextureMode & Camera::DepthTextureDepth))
            EnqueuePass(m_DepthPrepass.get());
        if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::current().skybox)
            EnqueuePass(m_DrawSkyboxPass.get());
        // This bit is set only when there is a pipeline asset, so asset can be used below without
        // a test.
        if (reasons & kOpaqueTexture) {
            // A missing shader is reported once; the copy then goes without it.
            if (!copyMaterialMade_) {
                m_CopyColorPass = std::make_unique<CopyColorPass>(
                    RenderPassEvent::AfterRenderingSkybox, featureMaterial(kSamplingShader, "CustomForwardRenderer"));
                copyMaterialMade_ = true;
            }
            m_CopyColorPass->Setup(colorTarget, kCameraOpaqueTexture, asset->opaqueDownsampling);
            EnqueuePass(m_CopyColorPass.get());
        }
    }

    if (data.postProcessingEnabled) {
        m_PostProcessPass->Setup(colorTarget);
        EnqueuePostProcessing(data);
    }
    // Features may read the camera colour target while adding their passes, so it is set to what
    // they should see first and put back to the renderer's own target afterwards.
    ConfigureCameraTarget(m_isUseCustomTarget ? RenderTargetIdentifier::CameraTarget() : colorTarget);
    AddFeaturePasses(data);
    ConfigureCameraTarget(colorTarget);
    // Without an intermediate target the image is already where it belongs, so no attachment or
    // final copy is needed.
    if (!intermediate) return;
    context.setColorAttachment({kCameraColorTexture, colorDescriptor.width, colorDescriptor.height});
    // Post-processing ends in the camera's own target.
    if (!data.postProcessingEnabled) {
        m_FinalBlitPass->Setup(colorTarget);
        EnqueuePass(m_FinalBlitPass.get());
    }
}

void CustomForwardRenderer::setupShadows(ScriptableRenderContext& context, RenderingData& data) {
    auto asset = QualitySettings::current().renderPipeline();
    // A camera without additional data counts as one that renders shadows. The asset test is part
    // of this flag, which is why the conditions below can use asset directly.
    const bool cameraShadows =
        asset && data.maxShadowDistance > 0 && (!data.cameraData || data.cameraData->renderShadows);
    auto& globals = ShaderGlobals::current();
    // The pass's Setup stands last, so it runs only when shadows are wanted; if it returns false,
    // the keywords go off just as if shadows were disabled.
    if (cameraShadows && asset->supportsMainLightShadows &&
        m_MainLightShadowCasterPass->Setup(context, data, MainLight(), ShadowData::From(*asset))) {
        EnqueuePass(m_MainLightShadowCasterPass.get());
    } else {
        // Receivers must not sample a map this frame does not draw.
        globals.DisableKeyword("_MAIN_LIGHT_SHADOWS");
        globals.DisableKeyword("_MAIN_LIGHT_SHADOWS_CASCADE");
    }
    // The same pattern serves the additional lights: the pass is queued or its keyword is switched
    // off, never neither.
    if (cameraShadows && asset->supportsAdditionalLightShadows &&
        m_AdditionalLightsShadowCasterPass->Setup(SceneLights::current().lights(),
                                                  asset->additionalLightsShadowmapResolution))
        EnqueuePass(m_AdditionalLightsShadowCasterPass.get());
    else
        globals.DisableKeyword("_ADDITIONAL_LIGHT_SHADOWS");
}

void CustomForwardRenderer::EnqueuePostProcessing(RenderingData& renderingData) {
    EnqueuePass(m_PostProcessPass.get());
    // A camera without additional data gets only the main post-processing pass.
    if (renderingData.cameraData &&
        renderingData.cameraData->antialiasing == AntialiasingMode::FastApproximateAntialiasing)
        EnqueuePass(m_FinalPostProcessPass.get());
}

void CustomForwardRenderer::FinishRendering(CommandBuffer& cmd) {
    // The flag is cleared after the release so that a later camera drawn straight into its target
    // does not release a texture it never took.
    if (colorTextureTaken_) cmd.ReleaseTemporaryRT(kCameraColorTexture);
    colorTextureTaken_ = false;
}

} // namespace zq
