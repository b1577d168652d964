#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;

namespace zq {

class Collider2D;
class HingeJoint2D;
class Physics2DWorld;
class PhysicsMaterial2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bits of Rigidbody2D::constraints; a new value replaces the old one.
enum RigidbodyConstraints2D : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body of the engine's 2D world. Its colliders are the Collider2Ds of its
// object and of the objects below it (down to the next body). The world moves
// it in each step and writes its pose back to the transform; a transform moved
// by code places the body there before the next step. Hidden (object inactive
// or component disabled), the body takes no part in the world.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;
    const char* typeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // Units per second, from the world while the body is in it.
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    // Degrees per second (counter-clockwise).
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t c);

    // Kinematic bodies that meet other kinematic or static ones (which Box2D
    // never pairs) get their contacts from the world after each step.
    bool useFullKinematicContacts() const { return fullKinematic_; }
    void setUseFullKinematicContacts(bool on) { fullKinematic_ = on; }

    // The mass is `mass` unless useAutoMass, then what the colliders' areas
    // and densities give.
    bool useAutoMass() const { return autoMass_; }
    void setUseAutoMass(bool on);
    float mass() const;
    void setMass(float m);

    // The material of its colliders that name none.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) { material_ = std::move(m); }

    // The body's pose in the world (the transform's once written back).
    Vector2 position() const;
    // Degrees.
    float rotation() const;
    bool IsAwake() const;
    void WakeUp();
    // Whether the body is in the world now (created, enabled).
    bool simulated() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2DWorld;
    friend class Collider2D;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = kConstraintsNone;
    bool fullKinematic_ = false;
    bool autoMass_ = false;
    float mass_ = 1;
    std::shared_ptr<PhysicsMaterial2D> material_;

    // World state (never copied).
    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    int slot_ = -1;
    bool massDirty_ = false;
    // The transform's pose as last written back or placed, to see code moves.
    Vector2 lastPos_;
    float lastAngle_ = 0;
    // Box2D's pose as last written back.
    Vector2 writtenPos_;
    float writtenAngle_ = 0;
    // Position before the step, for the frozen axes.
    Vector2 preStepPos_;
};

} // namespace zq
