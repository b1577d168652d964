#pragma once
#include "platform/engine/math.h"

namespace zq {

class GameObject;

// What the viewer tools ask of the main camera and the mouse (the first
// finger): the object whose collider lies under the mouse.
struct ViewerPointer {
    // Null without a main camera or when the ray hits nothing within maxDistance.
    static GameObject* ObjectUnderMouse(float maxDistance = 1000);
};

} // namespace zq
