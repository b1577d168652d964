/*
 * Finds where a ray, or a screen point's camera ray, meets level ground.
 */
#include "devtools/tools/ground_plane.h"

#include "platform/render/camera.h"

#include <cmath>

namespace zq {

std::optional<Vector3> GroundPlane::Raycast(const Ray& ray) const {
    // The negated test also turns away NaN.
    if (!(std::fabs(ray.direction.y) > 1e-8f)) return std::nullopt;
    // Height 0, origin 10 and direction -0.5 give 20.
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (!(t >= 0) || !std::isfinite(t)) return std::nullopt;
    return ray.GetPoint(t);
}

std::optional<Vector3> GroundPlane::Cast(const Camera& camera, float x, float y) const {
    return Raycast(camera.ScreenPointToRay({x, y, 0}));
}

} // namespace zq
