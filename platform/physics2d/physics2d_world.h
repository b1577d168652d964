#pragma once
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"
#include "platform/engine/ref.h"
#include "platform/physics2d/physics2d_settings.h"
#include "platform/physics2d/physics_2d.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace zq {

class Collider2D;
class Engine;
class HingeJoint2D;
class Rigidbody2D;

// The engine's 2D world (one per engine, Engine::extension), over Box2D 2.4.
// Each fixed step, after the components' fixedUpdate, it
//   1. puts in the colliders and joints added since, places the bodies whose
//      transforms code moved, and applies layer, scale, outline and material
//      changes;
//   2. steps Box2D;
//   3. writes the poses back to the transforms, holding the frozen axes;
//   4. finds the contacts of bodies with full kinematic contacts;
//   5. delivers the contacts queued meanwhile (Contact2DHandler), in the order
//      they began and ended. An enter whose collider an earlier callback hid,
//      disabled or destroyed is dropped; an exit reaches each side still shown.
// Contacts that begin or end outside the step (a body hidden, a collider
// removed) are delivered after the next one.
class Physics2DWorld {
public:
    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // The current engine's world, made on first use; it reads the package's
    // "Settings/physics2d.json" then, when there is one.
    static Physics2DWorld& current();

    const Physics2DSettings& settings() const { return settings_; }
    // Gravity and iterations apply at the next step; the layer matrix to the
    // pairs Box2D looks at from then on.
    void setSettings(const Physics2DSettings& s);
    void setGravity(Vector2 g);

    // One step of dt seconds (the fixed step calls it while autoSimulation).
    void simulate(float dt);
    // Step 1 above, also run before each query.
    void sync();

    RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask);
    Collider2D* overlapCircle(Vector2 point, float radius, std::int32_t layerMask);
    Collider2D* overlapPoint(Vector2 point, std::int32_t layerMask);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    // Contacts queued and not yet delivered.
    std::size_t pendingContactCount() const { return events_.size(); }
    std::uint64_t stepCount() const { return steps_; }

    // Box2D's side, for the physics components.
    b2World& box2d() { return *world_; }
    void addBody(Rigidbody2D& rb);
    void enableBody(Rigidbody2D& rb, bool on);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void addJoint(HingeJoint2D& j);
    void removeJoint(HingeJoint2D& j);

    class Listener;

private:
    struct ContactEvent {
        bool enter = true;
        bool trigger = false;
        Ref<Collider2D> a, b;
        Vector2 velocityA, velocityB;
        std::vector<Vector2> points;
    };
    struct KinematicPair {
        std::uint64_t idA = 0, idB = 0;
        Ref<Collider2D> a, b;
        bool trigger = false;
        bool operator<(const KinematicPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };

    void flushPending();
    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void buildFixtures(Collider2D& c);
    void destroyFixtures(Collider2D& c);
    void checkCollider(Collider2D& c);
    void placeIfMoved(Rigidbody2D& rb);
    void writeBack();
    void findKinematicContacts();
    void deliver();
    void createJoint(HingeJoint2D& j);
    void applyMass(Rigidbody2D& rb);
    void contactBegan(b2Fixture* a, b2Fixture* b, bool trigger, std::vector<Vector2> points);
    void contactEnded(b2Fixture* a, b2Fixture* b, bool trigger);
    void dropKinematicPairs(Collider2D& c);
    b2Body* ground();

    Engine& engine_;
    Physics2DSettings settings_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> pendingColliders_;
    std::vector<HingeJoint2D*> pendingJoints_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<ContactEvent> events_;
    // Touching fixture pairs per collider pair (lower id first), with the kind
    // the contact began as.
    struct PairCount {
        int count = 0;
        bool trigger = false;
    };
    std::unordered_map<std::uint64_t, PairCount> touching_;
    std::vector<KinematicPair> kinematicPairs_;
    std::uint64_t nextColliderId_ = 1;
    std::uint64_t steps_ = 0;
    bool attachmentDirty_ = false;
    b2Body* ground_ = nullptr;
};

} // namespace zq
