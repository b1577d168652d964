#pragma once
#include "platform/render/render_target_identifier.h"
#include "platform/render/scriptable_render_pass.h"

namespace zq {

// The pipeline's last copy of a camera drawn into an intermediate colour
// target: a plain copy of it into the camera's own target.
class FinalBlitPass : public ScriptableRenderPass {
public:
    explicit FinalBlitPass(RenderPassEvent event = RenderPassEvent::AfterRendering);
    void Setup(RenderTargetIdentifier source) { source_ = std::move(source); }
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

private:
    RenderTargetIdentifier source_;
};

} // namespace zq
