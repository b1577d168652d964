#pragma once
#include "platform/engine/math.h"

namespace zq {

class Transform;

// Positions of an object as the engine's transform reports them, UI objects
// included. On the device a UI object's rectangle is its transform: its local
// position is its anchor reference plus its anchored position (z its own), and
// its world position is its pivot on the screen, a canvas's units being the
// screen's pixels. The stand-in keeps the rectangle beside the transform, so
// code that moves objects by position (tweens, widgets) goes through here.
// Objects without a rectangle, and root canvases, use their transform.
class UiPose {
public:
    static Vector3 localPosition(const Transform& t);
    static void setLocalPosition(Transform& t, Vector3 p);
    static Vector3 position(const Transform& t);
    static void setPosition(Transform& t, Vector3 p);
};

} // namespace zq
