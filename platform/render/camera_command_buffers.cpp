/*
 * Holds the command buffers attached to cameras in one list, kept in the order they were added.
 * Entries are matched by the camera's address, while the Ref beside it tells whether that camera
 * still exists. Each public method also sweeps out the entries whose Ref has gone null.
 */
#include "platform/render/camera_command_buffers.h"

#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"

#include <algorithm>

namespace zq {

void CameraCommandBuffers::dropDead() {
    std::erase_if(attached_, [](const Attached& a) { return !a.camera.get(); });
}

void CameraCommandBuffers::AddCommandBuffer(Camera& camera, CameraEvent event,
                                            std::shared_ptr<CommandBuffer> cmd) {
    dropDead();
    // A null buffer is ignored. A buffer added twice is listed twice, and one RemoveCommandBuffer
    // takes out both.
    if (cmd) attached_.push_back({Ref<Camera>(camera), &camera, event, std::move(cmd)});
}

void CameraCommandBuffers::RemoveCommandBuffer(Camera& camera, CameraEvent event,
                                               const std::shared_ptr<CommandBuffer>& cmd) {
    std::erase_if(attached_,
                  [&](const Attached& a) { return a.key == &camera && a.event == event && a.cmd == cmd; });
    dropDead();
}

void CameraCommandBuffers::RemoveCommandBuffers(Camera& camera, CameraEvent event) {
    std::erase_if(attached_, [&](const Attached& a) { return a.key == &camera && a.event == event; });
    dropDead();
}

std::vector<std::shared_ptr<CommandBuffer>> CameraCommandBuffers::GetCommandBuffers(const Camera& camera,
                                                                                    CameraEvent event) {
    // Swept before matching, because a new camera can sit at a destroyed one's address and key
    // alone would match the old entries.
    dropDead();
    std::vector<std::shared_ptr<CommandBuffer>> out;
    for (const Attached& a : attached_)
        if (a.key == &camera && a.event == event) out.push_back(a.cmd);
    return out;
}

int CameraCommandBuffers::count() {
    dropDead();
    return static_cast<int>(attached_.size());
}

} // namespace zq
