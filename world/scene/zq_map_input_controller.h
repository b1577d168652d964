#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"

#include <string>

namespace zq {

// The map's primary touch as press, drag, click and release callbacks in
// screen pixels, the press with the index of the map object under it (the
// hit collider's object name read as a decimal integer, -1 for none). A
// press that starts over the UI, or a frame without touches, reports
// nothing unless a drag is under way.
class ZqMapInputController : public Component {
public:
    const char* typeName() const override { return "ZqMapInputController"; }
    using PointCallback = Delegate<void(float x, float y)>;
    using DownCallback = Delegate<void(float x, float y, int index)>;
    static constexpr float kRayLength = 1000;
    static constexpr float kDragThreshold = 0.5f;

    Vector3 MouseCurrentPosition{};
    bool IsDrag = false;
    Ray ray{};
    DownCallback MouseDownCallback;
    PointCallback MouseDragCallback;
    PointCallback MouseClickCallback;
    PointCallback MouseUpCallback;

    // Replaces all four callbacks (any may be empty).
    void BindMouseAction(PointCallback MouseDrag, PointCallback MouseClick, DownCallback MouseDown,
                         PointCallback MouseUp);

    // The object index a collider's name gives: the whole name as a decimal
    // integer, else -1 with a warning.
    static int IndexOfName(const std::string& name);

    void start() override;
    void update() override;
};

} // namespace zq
