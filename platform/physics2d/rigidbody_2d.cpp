/*
 * Keeps the body's settings in the component and passes them on to the Box2D body while there is
 * one, so values set before it exists are not lost. Velocities are read from the live body when
 * present, the stored ones otherwise. Mass changes only raise massDirty_. The first enable joins
 * the current world, later ones switch the same body on and off, and destruction removes it.
 */
#include "platform/physics2d/rigidbody_2d.h"

#include "platform/physics2d/physics2d_internal.h"
#include "platform/physics2d/physics2d_world.h"

namespace zq {

using detail::fromB2;
using detail::toB2;

// Copies settings only: the copy has no world or body until its own onEnable. It takes the stored
// velocities, not the live body's, and shares the material.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o), type_(o.type_), velocity_(o.velocity_), angularVelocity_(o.angularVelocity_),
      gravityScale_(o.gravityScale_), drag_(o.drag_), angularDrag_(o.angularDrag_), constraints_(o.constraints_),
      fullKinematic_(o.fullKinematic_), autoMass_(o.autoMass_), mass_(o.mass_), material_(o.material_) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    type_ = t;
    if (!body_) return;
    body_->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_staticBody);
    // SetType makes Box2D recompute the mass from the fixtures, so a mass set by hand has to be
    // applied again.
    massDirty_ = true;
}

Vector2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vector2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * detail::kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * detail::kDegToRad);
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::setDrag(float d) {
    drag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::setConstraints(std::uint32_t c) {
    // Bits outside the three freezes are dropped. Only the rotation freeze goes to Box2D here,
    // which has no per-axis position lock.
    constraints_ = c & kFreezeAll;
    if (!body_) return;
    body_->SetFixedRotation((constraints_ & kFreezeRotation) != 0);
    if (constraints_ & kFreezeRotation) body_->SetAngularVelocity(0);
}

void Rigidbody2D::setUseAutoMass(bool on) {
    autoMass_ = on;
    massDirty_ = true;
}

float Rigidbody2D::mass() const {
    // Box2D reports 0 for static and kinematic bodies and an outdated value while a change waits,
    // so those cases give the stored mass.
    if (body_ && type_ == RigidbodyType2D::Dynamic && !massDirty_) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float m) {
    mass_ = m;
    massDirty_ = true;
}

// Without a body this is the origin, not the transform's position.
Vector2 Rigidbody2D::position() const { return body_ ? fromB2(body_->GetPosition()) : Vector2{}; }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * detail::kRadToDeg : 0; }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::simulated() const { return body_ && body_->IsEnabled(); }

void Rigidbody2D::onEnable() {
    if (!world_) {
        world_ = &Physics2DWorld::current();
        world_->addBody(*this);
    } else {
        world_->enableBody(*this, true);
    }
}

void Rigidbody2D::onDisable() {
    if (world_) world_->enableBody(*this, false);
}

void Rigidbody2D::onDestroy() {
    if (world_) world_->removeBody(*this);
}

} // namespace zq
