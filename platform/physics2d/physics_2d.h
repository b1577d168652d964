#pragma once
#include "platform/engine/math.h"

#include <cstdint>
#include <limits>

namespace zq {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    // The share of the cast's length at the hit.
    float fraction = 0;
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries of the current engine's 2D world, by layer mask (bit n for layer n),
// triggers included. The world is as of its last step, with colliders added
// since then put in first. A collider that holds a cast's start is hit at
// distance 0; the first hit is the nearest, and equal ones go to the collider
// made first. A cast of zero length (or zero direction) asks for the point.
class Physics2D {
public:
    static constexpr std::int32_t kAllLayers = -1;
    // How far a cast without a distance reaches.
    static constexpr float kMaxCastDistance = 100000;

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                std::int32_t layerMask = kAllLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, std::int32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, std::int32_t layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask = kAllLayers);

    static Vector2 gravity();
    static void setGravity(Vector2 g);
    // Puts in what was added and places the bodies moved by code, now.
    static void SyncTransforms();
    // One step of dt seconds, for worlds that do not step themselves.
    static void Simulate(float dt);
};

} // namespace zq
