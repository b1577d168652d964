#include "render/features/custom_forward_renderer.h"

#include "platform/render/rendering_data.h"
#include "platform/render/universal_additional_camera_data.h"

namespace zq {

CustomForwardRenderer::CustomForwardRenderer()
    : m_PostProcessPass(
          std::make_unique<CustomPostProcessPass>(RenderPassEvent::BeforeRenderingPostProcessing, false)),
      m_FinalPostProcessPass(std::make_unique<CustomPostProcessPass>(
          static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::AfterRendering) + 1), true)) {}

CustomForwardRenderer::~CustomForwardRenderer() = default;

void CustomForwardRenderer::EnqueuePostProcessing(RenderingData& renderingData) {
    EnqueuePass(m_PostProcessPass.get());
    if (renderingData.cameraData &&
        renderingData.cameraData->antialiasing == AntialiasingMode::FastApproximateAntialiasing)
        EnqueuePass(m_FinalPostProcessPass.get());
}

} // namespace zq
