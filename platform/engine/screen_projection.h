#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

#include <functional>
#include <optional>

namespace zq {

// How a world point reaches the screen, for engine code that places input at
// world points. The render stand-in sets it to the main camera's projection;
// empty, or answering nothing (no main camera), world points are taken as
// screen points. Kept per engine.
struct ScreenProjection {
    explicit ScreenProjection(Engine&) {}
    std::function<std::optional<Vector2>(Vector3 world)> worldToScreen;

    static ScreenProjection& of(Engine& engine) { return engine.extension<ScreenProjection>(); }
};

} // namespace zq
