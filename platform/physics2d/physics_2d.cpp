/*
 * Forwards the static 2D queries and world controls to the current engine's Physics2DWorld, which
 * is looked up afresh on each call and made by the first one. The accessors of a hit go through
 * its collider, so a miss gives null for both.
 */
#include "platform/physics2d/physics_2d.h"

#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace zq {

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    return Physics2DWorld::current().raycast(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, std::int32_t layerMask) {
    // The difference serves as the direction unnormalized and its magnitude as the distance: (0,
    // -2) to (0, -4) casts along (0, -2) for 2 units.
    const Vector2 d = end - start;
    return Physics2DWorld::current().raycast(start, d, d.magnitude(), layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::int32_t layerMask) {
    return Physics2DWorld::current().overlapCircle(point, radius, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::int32_t layerMask) {
    return Physics2DWorld::current().overlapPoint(point, layerMask);
}

Vector2 Physics2D::gravity() { return Physics2DWorld::current().settings().gravity; }

void Physics2D::setGravity(Vector2 g) { Physics2DWorld::current().setGravity(g); }

void Physics2D::SyncTransforms() { Physics2DWorld::current().sync(); }

void Physics2D::Simulate(float dt) { Physics2DWorld::current().simulate(dt); }

} // namespace zq
