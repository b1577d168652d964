#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"

namespace zq {

// What the UI and the touch checks need of a camera: which one renders a
// canvas and in what order, and the projection between the world and the
// screen. The camera looks along its transform's forward (+z) over the whole
// screen; nothing is drawn.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }
    float depth = 0;
    bool orthographic = true;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    // The vertical view angle in degrees (perspective).
    float fieldOfView = 60;

    // A world point as (screen x, screen y, distance along forward), screen in
    // pixels from the lower left. A point at or behind the camera keeps
    // its depth of 0 or less and a meaningless position, as engines do.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera on an active object tagged "MainCamera" in the
    // loaded scenes; null when there is none.
    static Camera* main();
};

} // namespace zq
