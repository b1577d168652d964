/*
 * Each frame, flattens the object's forward direction onto the ground plane and publishes its
 * signed angle. Without a zone, nothing is published.
 */
#include "render/features/windzone_extended.h"

#include "platform/engine/transform.h"
#include "platform/render/shader_globals.h"
#include "platform/render/wind_zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

void WindzoneExtended::update() {
    if (!zone.get()) return;
    const Vector3 f = transform().forward();
    const Vector3 flat{f.x, 0, f.z};
    const float length = flat.magnitude();
    // Straight up or down has no heading: the last one stands.
    if (length > 1e-6f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const float cosine = std::clamp(Vector3::dot(Vector3::forward(), flat) / length, -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * 180 / std::numbers::pi_v<float>;
        // Acos gives no side, so the sign supplies it: facing +x gives 90 degrees, sign -1 and x =
        // -pi/2.
        const float sign = Vector3::dot(flat, {-1, 0, 0}) < 0 ? -1.0f : 1.0f;
        _windVector.x = degrees / 180 * std::numbers::pi_v<float> * sign;
    }
    ShaderGlobals::current().SetGlobalVector(shaderProp, _windVector);
}

void WindzoneExtended::remapReferences(const ObjectRemap& copies) { copies.apply(zone); }

} // namespace zq
