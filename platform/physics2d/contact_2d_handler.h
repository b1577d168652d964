#pragma once
#include "platform/engine/math.h"

#include <vector>

namespace zq {

class Collider2D;
class Rigidbody2D;

// One collision as the receiving side sees it: `collider` is the other one,
// `otherCollider` the receiver's own; points and relative velocity (the
// other's velocity minus the own) as at the moment the contact began.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Vector2 relativeVelocity;
    std::vector<Vector2> contacts;
};

// What a component implements to hear of 2D contacts. The world calls them
// after its step, in the order the contacts began and ended, on the enabled
// handlers of the collider's own object and, when the collider sits below its
// body, of the body's object. A trigger contact (either collider a trigger)
// calls the trigger pair, any other the collision pair.
class Contact2DHandler {
public:
    virtual ~Contact2DHandler() = default;
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onTriggerExit2D(Collider2D& /*other*/) {}
    virtual void onCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void onCollisionExit2D(const Collision2D& /*collision*/) {}
};

} // namespace zq
