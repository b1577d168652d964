#pragma once
#include "platform/engine/component.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq {
class Camera;
struct InstancedDrawRecord;
namespace EasyGPUInstancing {
class RendererManager;
}
} // namespace zq

namespace zq::app {

// Writes what the crowd library drew, looked at once a frame after the
// frame's render phase: for each asset the manager holds and each of its
// cameras ("Main", and "Projector" while a projector camera is set),
// "instancing: soldier_vp 300 instances, 1 draw of 300 for Main" (or "...,
// no draw for Main"). A line is written when it differs from that asset and
// camera's line of the frame before: the other demos' lines come between
// frames, so the console could not fold a line repeated every frame.
class InstancingConsole : public Component {
public:
    const char* typeName() const override { return "InstancingConsole"; }
    void onEnable() override;
    void onDisable() override;

    // This frame's lines for the manager, given what the render phase drew.
    static std::vector<std::string> lines(const EasyGPUInstancing::RendererManager& manager,
                                          std::span<const InstancedDrawRecord> drawn);

private:
    void report();
    std::uint64_t system_ = 0;
    // Last frame's lines; an asset and camera without a line this frame is
    // forgotten, so that its next line is written.
    std::vector<std::string> shown_;
};

} // namespace zq::app
