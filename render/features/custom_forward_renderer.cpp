#include "render/features/custom_forward_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/layer_mask.h"
#include "platform/render/rendering_data.h"
#include "platform/render/universal_additional_camera_data.h"

namespace zq {

CustomForwardRenderer::CustomForwardRenderer(bool useCustomTarget)
    : m_PostProcessPass(
          std::make_unique<CustomPostProcessPass>(RenderPassEvent::BeforeRenderingPostProcessing, false)),
      m_FinalPostProcessPass(std::make_unique<CustomPostProcessPass>(
          static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::AfterRendering) + 1), true)),
      m_isUseCustomTarget(useCustomTarget),
      // A renderer made outside a running engine has no project layers to look in.
      Layer_DialogueActor(Engine::tryCurrent() ? LayerMask::NameToLayer("DialogueActor") : -1) {}

void CustomForwardRenderer::SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                                   RenderingData& renderingData) {
    if (Layer_DialogueActor >= 0 && renderingData.camera &&
        renderingData.camera->gameObject().layer() == Layer_DialogueActor)
        renderingData.maxShadowDistance = 1;
    ScriptableRenderer::SetupCullingParameters(cullingParameters, renderingData);
}

CustomForwardRenderer::~CustomForwardRenderer() = default;

void CustomForwardRenderer::EnqueuePostProcessing(RenderingData& renderingData) {
    EnqueuePass(m_PostProcessPass.get());
    if (renderingData.cameraData &&
        renderingData.cameraData->antialiasing == AntialiasingMode::FastApproximateAntialiasing)
        EnqueuePass(m_FinalPostProcessPass.get());
}

} // namespace zq
