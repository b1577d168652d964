#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace zq {

// What the device reports for the current frame beside InputSettings: the
// primary button held and released, and the accelerometer. Set by the
// device driver (tests) and read by per-frame checks; kept per engine.
struct PointerInput {
    explicit PointerInput(Engine&) {}
    bool mouseButton0Held = false; // the primary button is down (also in the frame it went down)
    bool mouseButton0Up = false;   // the primary button went up in this frame
    Vector3 acceleration{};        // in units of gravity, the device lying flat reading (0, 0, -1)

    static PointerInput& of(Engine& engine) { return engine.extension<PointerInput>(); }
};

} // namespace zq
