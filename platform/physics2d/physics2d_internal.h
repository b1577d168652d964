#pragma once
// Box2D-facing helpers shared by the physics sources; Box2D stays out of the
// public headers.
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

#include <box2d/box2d.h>

#include <cmath>

namespace zq::detail {

inline b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// A transform's pose in the plane: position x, y and the angle about z in radians.
struct Pose2D {
    Vector2 pos;
    float angle = 0;
};

inline float zAngle(Quaternion q) { return 2.0f * std::atan2(q.z, q.w); }

inline Pose2D readPose(const Transform& t) {
    const Vector3 p = t.position();
    return {{p.x, p.y}, zAngle(t.rotation())};
}

inline Quaternion zRotation(float radians) {
    return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
}

} // namespace zq::detail
