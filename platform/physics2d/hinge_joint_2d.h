#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

class b2Joint;

namespace zq {

class Physics2DWorld;
class Rigidbody2D;

struct JointAngleLimits2D {
    // Degrees, relative to the angle between the bodies when the joint was made.
    float min = 0, max = 359;
};

struct JointMotor2D {
    float motorSpeed = 0;       // degrees per second
    float maxMotorTorque = 10000;
};

// A pin between the body of its object and the connected body (or a fixed
// point of the world when there is none). Disabled, hidden or destroyed, the
// joint is removed from the world; enabled again, it is made anew from the
// bodies' poses at that moment.
class HingeJoint2D final : public Component {
public:
    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D& o);
    ~HingeJoint2D() override;
    const char* typeName() const override { return "HingeJoint2D"; }

    Ref<Rigidbody2D> connectedBody;
    // On the own object, in its local space (scaled with it).
    Vector2 anchor;
    // On the connected body in its local space, or a world point without one;
    // worked out from `anchor` when the joint is made while autoConfigureConnectedAnchor.
    Vector2 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;

    // Whether the joint is in the world now.
    bool inWorld() const { return joint_ != nullptr; }
    // Degrees between the bodies, relative to the made angle; 0 outside the world.
    float jointAngle() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    friend class Physics2DWorld;
    Physics2DWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool pending_ = false;
};

} // namespace zq
