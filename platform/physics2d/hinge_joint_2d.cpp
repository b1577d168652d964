/*
 * Enters the joint into the physics world and removes it again as the component is enabled,
 * disabled or destroyed; the Box2D joint itself is made later, from the world's queue.
 */
#include "platform/physics2d/hinge_joint_2d.h"

#include "platform/engine/object_remap.h"
#include "platform/physics2d/physics2d_internal.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace zq {

// world_, joint_ and pending_ are left at their defaults, so the copy does not share the
// original's Box2D joint.
HingeJoint2D::HingeJoint2D(const HingeJoint2D& o)
    : Component(o), connectedBody(o.connectedBody), anchor(o.anchor), connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor), enableCollision(o.enableCollision),
      useLimits(o.useLimits), limits(o.limits), useMotor(o.useMotor), motor(o.motor) {}

HingeJoint2D::~HingeJoint2D() = default;

float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * detail::kRadToDeg : 0;
}

void HingeJoint2D::onEnable() {
    if (!world_) world_ = &Physics2DWorld::current();
    world_->addJoint(*this);
}

void HingeJoint2D::onDisable() {
    if (world_) world_->removeJoint(*this);
}

void HingeJoint2D::onDestroy() {
    if (world_) world_->removeJoint(*this);
}

// Points connectedBody at the copied body when its object was copied too.
void HingeJoint2D::remapReferences(const ObjectRemap& copies) { copies.apply(connectedBody); }

} // namespace zq
