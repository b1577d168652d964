#pragma once
#include "platform/engine/math.h"
#include "platform/engine/physics.h"

#include <optional>

namespace zq {

class Camera;

// A horizontal plane (normal up) at a height: the ground the demo tools
// project screen points onto.
struct GroundPlane {
    float height = 0;

    // Where the ray meets the plane in front of its origin; nothing for a ray
    // parallel to it or pointing away.
    std::optional<Vector3> Raycast(const Ray& ray) const;
    // The ground point under a screen point of the camera (pixels from the lower left).
    std::optional<Vector3> Cast(const Camera& camera, float x, float y) const;
};

} // namespace zq
