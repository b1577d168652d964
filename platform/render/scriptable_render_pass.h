#pragma once
#include "platform/render/render_pass_event.h"

#include <string>

namespace zq {

class CommandBuffer;
class ScriptableRenderContext;
struct RenderTextureDescriptor;
struct RenderingData;

// One step of a camera's frame. A renderer runs its enqueued passes ordered
// by event (passes of one event in the order they were enqueued).
class ScriptableRenderPass {
public:
    explicit ScriptableRenderPass(std::string passName = "",
                                  RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques)
        : name(std::move(passName)), renderPassEvent(event) {}
    virtual ~ScriptableRenderPass() = default;

    std::string name;
    RenderPassEvent renderPassEvent;

    virtual void Configure(CommandBuffer& /*cmd*/,
                           const RenderTextureDescriptor& /*cameraTextureDescriptor*/) {}
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
    virtual void FrameCleanup(CommandBuffer& /*cmd*/) {}
    // The camera is done with the pass: its temporaries go back.
    virtual void OnCameraCleanup(CommandBuffer& /*cmd*/) {}
};

} // namespace zq
