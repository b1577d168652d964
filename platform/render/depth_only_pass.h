#pragma once
#include "platform/render/scriptable_render_pass.h"

namespace zq {

// The pipeline's depth prepass: the camera's opaque renderers drawn with
// their "DepthOnly" shader pass into "_CameraDepthTexture" (the camera's
// size, 32 bits of depth), which shaders then read. The target lives until
// the camera's clean-up.
class DepthOnlyPass : public ScriptableRenderPass {
public:
    static constexpr const char* kDepthTexture = "_CameraDepthTexture";
    explicit DepthOnlyPass(RenderPassEvent event = RenderPassEvent::BeforeRenderingPrePasses);

    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void OnCameraCleanup(CommandBuffer& cmd) override;

private:
    int width_ = 0;
    int height_ = 0;
    bool taken_ = false;
};

} // namespace zq
