#pragma once
#include "platform/engine/math.h"

namespace zq {

class Camera;
class GameObject;

// What the viewer tools ask of the main camera and the mouse (the first
// finger): the object whose collider lies under the mouse, and the world
// point at a depth under a screen point.
struct ViewerPointer {
    // Null without a main camera or when the ray hits nothing within maxDistance.
    static GameObject* ObjectUnderMouse(float maxDistance = 1000);
    // The point at the depth (along the camera's forward) under the screen
    // point (pixels from the lower left).
    static Vector3 ScreenToWorldPoint(const Camera& camera, Vector3 screen);
};

} // namespace zq
