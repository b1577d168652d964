#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {

class Camera;
class CommandBuffer;

// Points of a camera's frame a command buffer can be attached at.
enum class CameraEvent { BeforeDepthTexture = 0, AfterDepthTexture = 1, BeforeForwardOpaque = 4 };

// Command buffers attached to cameras. The pipeline runs a camera's
// buffers of BeforeForwardOpaque in a pass of that name ahead of its
// renderer's passes; the temporaries they leave go back when the camera
// finishes. A destroyed camera's buffers are dropped.
class CameraCommandBuffers {
public:
    explicit CameraCommandBuffers(Engine&) {}
    static CameraCommandBuffers& current() { return Engine::current().extension<CameraCommandBuffers>(); }

    void AddCommandBuffer(Camera& camera, CameraEvent event, std::shared_ptr<CommandBuffer> cmd);
    void RemoveCommandBuffer(Camera& camera, CameraEvent event, const std::shared_ptr<CommandBuffer>& cmd);
    void RemoveCommandBuffers(Camera& camera, CameraEvent event);
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(const Camera& camera, CameraEvent event);
    // Every attachment of live cameras.
    int count();

private:
    struct Attached {
        Ref<Camera> camera;
        const Camera* key = nullptr;
        CameraEvent event = CameraEvent::BeforeForwardOpaque;
        std::shared_ptr<CommandBuffer> cmd;
    };
    void dropDead();
    std::vector<Attached> attached_;
};

} // namespace zq
