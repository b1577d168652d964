/*
 * Keeps a Box2D world in step with the engine's bodies, colliders and hinge joints. Colliders and
 * joints are queued when they are added; sync attaches them, takes over moved transforms, rebuilds
 * changed fixtures and then sets masses. simulate runs sync, steps Box2D, writes the poses back to
 * the transforms, looks for contacts of kinematic bodies and delivers the events. Box2D reports
 * contacts while its world is locked, so the listener just records them in events_, and handlers
 * run after the step. Queries run flushPending first, so that newly added colliders can be found.
 */
#include "platform/physics2d/physics2d_world.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/contact_2d_handler.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics2d_internal.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zq {

using detail::fromB2;
using detail::Pose2D;
using detail::readPose;
using detail::toB2;

namespace {

// buildFixtures stores the collider's address in the user data of each fixture it makes, so the
// cast gives back the same pointer type.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A disabled body keeps its joints, which Box2D then skips, but wakes nothing:
// a sleeping body hanging from it would stay in the air. (Lost contacts wake
// their bodies in Box2D itself, and destroyed joints too.)
void wakeJointedBodies(b2Body& body) {
    for (b2JointEdge* je = body.GetJointList(); je; je = je->next) je->other->SetAwake(true);
}

// The smaller id goes first, so the order of the two colliders does not matter: 7 and 3 give the
// same key as 3 and 7. Different pairs get different keys as long as ids fit in 32 bits.
std::uint64_t pairKey(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ b;
}

// The collider's own material, else its body's, else the default one.
const PhysicsMaterial2D& materialOf(const Collider2D& c) {
    static const PhysicsMaterial2D fallback;
    if (c.sharedMaterial()) return *c.sharedMaterial();
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && rb->sharedMaterial()) return *rb->sharedMaterial();
    return fallback;
}

// Whether Box2D makes a real polygon of the points: it welds points closer
// than half its slop and takes their convex hull, and it turns an outline
// whose hull has fewer than three corners or no area into a unit box.
bool polygonHolds(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    // Squared, because it is compared with a squared distance below.
    constexpr float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    std::vector<b2Vec2> ps;
    for (const b2Vec2& v : points) {
        bool unique = true;
        for (const b2Vec2& u : ps)
            if (b2DistanceSquared(v, u) < weld) unique = false;
        if (unique) ps.push_back(v);
    }
    if (ps.size() < 3) return false;
    std::sort(ps.begin(), ps.end(), [](b2Vec2 a, b2Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    // Builds the convex hull from the sorted points in two passes: the lower side from left to
    // right, then the upper side back. A point is popped when it makes a right turn or lies on a
    // straight line, so a square with an extra point halfway along one side still ends with four
    // corners.
    std::vector<b2Vec2> hull(2 * ps.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], ps[i]) <= 0) --k;
        hull[k++] = ps[i];
    }
    // t marks where the upper side begins, so that the second pass cannot pop corners of the lower
    // side.
    for (std::size_t i = ps.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], ps[i]) <= 0) --k;
        hull[k++] = ps[i];
    }
    // The second pass ends on the starting point again; that repeated corner is dropped.
    hull.resize(k - 1);
    if (hull.size() < 3) return false;
    float area = 0;
    // The sum is twice the area: a unit square gives 2.
    for (std::size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    return area > 10 * b2_epsilon;
}

// Each handler of one side of a contact, called on the main thread; an
// exception stops that call only, as the engine's own callbacks do.
template <class F>
void callHandlers(GameObject& object, const char* what, F&& call) {
    // The receivers are gathered before the first call, because a handler may add or remove
    // components and so upset a walk by index. The shared pointers keep each component alive until
    // its turn.
    std::vector<std::shared_ptr<Component>> receivers;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (dynamic_cast<Contact2DHandler*>(&c))
            receivers.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
    }
    for (auto& c : receivers) {
        // A handler called earlier in this loop may have destroyed or disabled this one.
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<Contact2DHandler*>(c.get()));
        } catch (const std::exception& e) {
            EngineLog::instance().error(std::string("Exception in ") + what + " of " + c->typeName() + " on \"" +
                                        object.name() + "\": " + e.what());
        } catch (...) {
            EngineLog::instance().error(std::string("Exception in ") + what + " of " + c->typeName() + " on \"" +
                                        object.name() + "\": unknown exception");
        }
    }
}

// The test deliver makes before it calls a side; null counts as not shown.
bool shown(const Collider2D* c) { return c && !c->destroyed() && c->isActiveAndEnabled(); }

} // namespace

// Box2D's way back into the world: it decides which fixtures may meet, records contacts that begin
// or end, and hears of joints destroyed along with a body. The calls come from inside Step, but
// also when fixtures or bodies are destroyed or disabled, so no user code may be run from here.
class Physics2DWorld::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Listener(Physics2DWorld& w) : w_(w) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Uses the layer stored at the last build or check, not the object's present one. A
        // changed layer counts once checkCollider has stored it and asked for a new filtering.
        return w_.settings_.collides(colliderOf(a)->builtLayer_, colliderOf(b)->builtLayer_);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        const bool trigger = a->IsSensor() || b->IsSensor();
        std::vector<Vector2> points;
        // A contact with a sensor has no manifold, so a trigger event carries no points.
        if (!trigger) {
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            // The world manifold has room for two points; pointCount says how many of them are
            // filled.
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i) points.push_back(fromB2(m.points[i]));
        }
        w_.contactBegan(a, b, trigger, std::move(points));
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        w_.contactEnded(a, b, a->IsSensor() || b->IsSensor());
    }

    // A body went with its joints: the joint component stays out of the world.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D frees the joint right after this call. With the pointer left in place, removeJoint
        // would later destroy the same joint a second time.
        if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->joint_ = nullptr;
    }
    // Nothing to do: colliders are detached, and their fixtures destroyed, before their body is.
    void SayGoodbye(b2Fixture*) override {}

private:
    Physics2DWorld& w_;
};

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    const std::string& package = engine.application().streamingAssetsPath;
    if (!package.empty())
        if (auto text = readFileText(package + "/Settings/physics2d.json")) {
            try {
                // When the text is refused settings_ is left unchanged, so the world starts with
                // the defaults and one logged error.
                applyPhysics2DSettingsJson(settings_, *text);
            } catch (const std::exception& e) {
                EngineLog::instance().error(std::string("Settings/physics2d.json: ") + e.what());
            }
        }
    // The Box2D world was made before the file was read, so its gravity is set again here.
    world_->SetGravity(toB2(settings_.gravity));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    system_ = engine.playerLoop().addSystem(Phase::FixedUpdate, "physics2d", [this] {
        // The setting is read in every fixed step, so switching it takes effect without adding the
        // system again.
        if (settings_.autoSimulation) simulate(engine_.time().fixedDeltaTime());
    });
}

Physics2DWorld::~Physics2DWorld() {
    // The system's function holds this, so it has to go before the members do.
    engine_.playerLoop().removeSystem(system_);
    // Every object is gone by now; what is left is the world's own.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

Physics2DWorld& Physics2DWorld::current() { return Engine::current().extension<Physics2DWorld>(); }

void Physics2DWorld::setSettings(const Physics2DSettings& s) {
    // Compared before settings_ is overwritten. Box2D keeps its earlier filter decisions for
    // existing contacts, so a changed matrix needs Refilter on the fixtures already there.
    const bool matrixChanged = s.collisionMasks != settings_.collisionMasks;
    settings_ = s;
    world_->SetGravity(toB2(settings_.gravity));
    if (matrixChanged)
        for (Collider2D* c : colliders_)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

void Physics2DWorld::setGravity(Vector2 g) {
    settings_.gravity = g;
    world_->SetGravity(toB2(g));
}

b2Body* Physics2DWorld::ground() {
    // Made at first need, as a static body at the origin without fixtures. It is the second body
    // of joints that are pinned to the world, and it is not in bodies_, so sync and writeBack pass
    // it by.
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

// ---- bodies ----

void Physics2DWorld::addBody(Rigidbody2D& rb) {
    const Pose2D pose = readPose(rb.transform());
    b2BodyDef def;
    def.type = rb.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    def.position = toB2(pose.pos);
    def.angle = pose.angle;
    def.linearVelocity = toB2(rb.velocity_);
    // Components hold degrees, Box2D works in radians.
    def.angularVelocity = rb.angularVelocity_ * detail::kDegToRad;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = (rb.constraints_ & kFreezeRotation) != 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    // lastPos_ and lastAngle_ are the pose last read from the transform, writtenPos_ and
    // writtenAngle_ the Box2D pose last written to it. Starting them equal means that the first
    // sync sees no move and a body at rest is not written back.
    rb.lastPos_ = rb.writtenPos_ = pose.pos;
    rb.lastAngle_ = rb.writtenAngle_ = pose.angle;
    // The index in bodies_, which lets removeBody find the entry without a search.
    rb.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    rb.massDirty_ = true;
    // Colliders below it that belonged elsewhere move onto it.
    attachmentDirty_ = true;
}

void Physics2DWorld::enableBody(Rigidbody2D& rb, bool on) {
    if (!rb.body_) return;
    if (on) {
        // sync passes over disabled bodies, so a transform moved in the meantime is taken over
        // here. This comes before SetEnabled, so that the fixtures enter the broad phase at the
        // new place.
        const Pose2D pose = readPose(rb.transform());
        if (pose.pos != rb.lastPos_ || pose.angle != rb.lastAngle_) {
            rb.body_->SetTransform(toB2(pose.pos), pose.angle);
            rb.lastPos_ = pose.pos;
            rb.lastAngle_ = pose.angle;
        }
        rb.body_->SetEnabled(true);
        attachmentDirty_ = true;
    } else {
        wakeJointedBodies(*rb.body_);
        rb.body_->SetEnabled(false);
    }
}

void Physics2DWorld::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Its colliders go to the next body up, or stand alone.
    const std::vector<Collider2D*> own = rb.colliders_;
    // Walks a copy, because detach takes each collider out of rb.colliders_.
    for (Collider2D* c : own) {
        detach(*c);
        // A collider that is already queued must not be queued twice, and one without a slot has
        // left the world.
        if (c->slot_ >= 0 && !c->pending_) {
            c->pending_ = true;
            pendingColliders_.push_back(c);
        }
    }
    // Joints on this body go with it; the listener's SayGoodbye clears the pointers in their
    // components.
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    const auto i = static_cast<std::size_t>(rb.slot_);
    // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C, with D's slot now
    // 1. When rb is itself the last one it is assigned to itself, which is why its slot is cleared
    // afterwards.
    bodies_[i] = bodies_.back();
    bodies_[i]->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.slot_ = -1;
    attachmentDirty_ = true;
}

void Physics2DWorld::applyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Works out mass, centre and inertia from the fixtures' densities. With autoMass_ that is the
    // result; otherwise it is the base for the scaling below.
    body->ResetMassData();
    if (rb.autoMass_) return;
    b2MassData md;
    body->GetMassData(&md);
    // Box2D would replace a mass of zero or less with 1, so a tiny positive mass is used in its
    // place.
    const float mass = rb.mass_ > 0 ? rb.mass_ : 1e-4f;
    if (body->GetFixtureList() && md.mass > 0) {
        // The same geometry with another mass: inertia scales with it.
        md.I *= mass / md.mass;
    } else {
        // Without fixtures or mass there is no geometry to scale. With an inertia of 0, Box2D does
        // not let torques turn the body.
        md.center = b2Vec2(0, 0);
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

// ---- colliders ----

void Physics2DWorld::addCollider(Collider2D& c) {
    // The id is given once and kept when the collider is enabled again, so creation order stays
    // stable for queries and pair keys; 0 means none yet.
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    // Fixtures are not made here but in attach, when flushPending works through the queue.
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void Physics2DWorld::removeCollider(Collider2D& c) {
    // Calls may repeat, on disable and then on destroy; the second ends here.
    if (c.slot_ < 0) return;
    if (c.pending_) {
        // The queue holds plain pointers, so a collider that may be about to be destroyed must not
        // stay in it.
        pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                                pendingColliders_.end());
        c.pending_ = false;
    }
    // Destroying touching fixtures makes Box2D report the end of their contacts, so exit events
    // are queued here while c still exists.
    detach(c);
    const auto i = static_cast<std::size_t>(c.slot_);
    colliders_[i] = colliders_.back();
    colliders_[i]->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = -1;
}

void Physics2DWorld::attach(Collider2D& c) {
    // Cleared first, because buildFixtures asks attachedRigidbody for the frame and the material,
    // and that relies on body_ only when the collider is not pending.
    c.pending_ = false;
    Rigidbody2D* rb = c.gameObject().getComponentInParent<Rigidbody2D>(true);
    if (rb) {
        c.body_ = rb;
        rb->colliders_.push_back(&c);
        // A Rigidbody2D without a Box2D body gets the collider on its list but no fixtures yet.
        // addBody marks the attachments dirty, and flushPending then attaches it again.
        if (rb->body_) buildFixtures(c);
        return;
    }
    // Without a Rigidbody2D the collider gets a static body of its own at its transform's pose, so
    // the fixtures have just the scale and offset left to carry.
    const Pose2D pose = readPose(c.transform());
    b2BodyDef def;
    def.position = toB2(pose.pos);
    def.angle = pose.angle;
    c.ownStatic_ = world_->CreateBody(&def);
    c.lastPos_ = pose.pos;
    c.lastAngle_ = pose.angle;
    buildFixtures(c);
}

void Physics2DWorld::detach(Collider2D& c) {
    // The fixtures go while body_ is still set, since destroyFixtures marks that body's mass as
    // dirty.
    destroyFixtures(c);
    if (c.body_) {
        auto& list = c.body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body_ = nullptr;
    }
    if (c.ownStatic_) {
        world_->DestroyBody(c.ownStatic_);
        c.ownStatic_ = nullptr;
    }
}

void Physics2DWorld::destroyFixtures(Collider2D& c) {
    if (c.fixtures_.empty()) return;
    // A collider's fixtures sit on one body, so the first one tells which.
    b2Body* body = c.fixtures_.front()->GetBody();
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
    c.fixtures_.clear();
    // Pairs found by findKinematicContacts are unknown to Box2D, so their exits have to be queued
    // by hand. After a rebuild, a pair that still overlaps therefore leaves and enters again.
    dropKinematicPairs(c);
    if (c.body_) c.body_->massDirty_ = true;
}

namespace {

// How the collider's own space maps into its body's frame. Below the body it
// is the body's world scale times the local poses down to the collider, made
// from the local values alone, so a moving body never seems to change it.
detail::Affine2D bodyFrame(const Collider2D& c, const Transform* bodyTransform, Vector3 lossy) {
    // On the body's own object, or without a body, position and rotation are in the Box2D body
    // already; the scale is what remains.
    if (!bodyTransform || bodyTransform == &c.transform()) return {lossy.x, 0, 0, lossy.y, 0, 0};
    Matrix4x4 local;
    for (const Transform* t = &c.transform(); t != bodyTransform; t = t->parent()) {
        // The walk passed the root without meeting the body's transform, so the scale alone is
        // used.
        if (!t) return {lossy.x, 0, 0, lossy.y, 0, 0};
        // Each parent is multiplied on the left, so points go through the collider's own pose
        // first and the one just below the body last.
        local = Matrix4x4::trs(t->localPosition(), t->localRotation(), t->localScale()) * local;
    }
    // Box2D bodies have no scale, so it is worked into the shapes: a child at local x 3 below a
    // body scaled by 2 lands at 6.
    const Vector3 s = bodyTransform->lossyScale();
    detail::Affine2D m;
    m.a = s.x * local.at(0, 0);
    m.c = s.x * local.at(0, 1);
    m.tx = s.x * local.at(0, 3);
    m.b = s.y * local.at(1, 0);
    m.d = s.y * local.at(1, 1);
    m.ty = s.y * local.at(1, 3);
    return m;
}

const Transform* bodyTransformOf(const Collider2D& c) {
    if (Rigidbody2D* rb = c.attachedRigidbody()) return &rb->transform();
    return nullptr;
}

} // namespace

void Physics2DWorld::buildFixtures(Collider2D& c) {
    b2Body* body = c.body_ ? c.body_->body_ : c.ownStatic_;
    if (!body) return;
    const Vector3 lossy = c.transform().lossyScale();
    const detail::Affine2D map = bodyFrame(c, bodyTransformOf(c), lossy);
    const PhysicsMaterial2D* mat = &materialOf(c);
    // Records what the fixtures are built from, for checkCollider to compare. It is recorded even
    // if pieces are refused below, so a bad outline is not tried again in each step but when
    // something about it changes.
    c.builtVersion_ = c.version_;
    c.builtScale_ = lossy;
    c.builtRelative_ = map;
    c.builtLayer_ = c.gameObject().layer();
    c.builtTrigger_ = c.trigger_;
    c.builtFriction_ = mat->friction;
    c.builtBounciness_ = mat->bounciness;

    std::vector<ColliderShape2D> shapes;
    c.shapes(shapes);
    b2FixtureDef def;
    def.density = c.density_;
    def.friction = mat->friction;
    def.restitution = mat->bounciness;
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    bool refused = false;
    for (const ColliderShape2D& s : shapes) {
        switch (s.kind) {
        case ColliderShape2D::Kind::Circle: {
            // A circle cannot become an ellipse, so the larger scale counts, without its sign:
            // radius 0.5 at scale (2, -3) gives 1.5.
            const float r = s.radius * std::max(std::fabs(lossy.x), std::fabs(lossy.y));
            // Written as !(r > 0) so that a NaN radius is refused as well.
            if (s.points.empty() || !(r > 0) || !std::isfinite(r)) {
                refused = true;
                break;
            }
            b2CircleShape shape;
            shape.m_p = toB2(map.apply(s.points[0]));
            shape.m_radius = r;
            def.shape = &shape;
            // CreateFixture copies the shape, so a local one is enough.
            c.fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Polygon: {
            std::vector<b2Vec2> pts;
            for (Vector2 p : s.points) pts.push_back(toB2(map.apply(p)));
            // Tested after the mapping, because a scale of zero can flatten an outline that was
            // good in its own space.
            if (!polygonHolds(pts)) {
                refused = true;
                break;
            }
            b2PolygonShape shape;
            shape.Set(pts.data(), static_cast<int32>(pts.size()));
            def.shape = &shape;
            c.fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Edge: {
            if (s.points.size() != 2) {
                refused = true;
                break;
            }
            const b2Vec2 a = toB2(map.apply(s.points[0])), b = toB2(map.apply(s.points[1]));
            // Compares squared lengths; an edge no longer than Box2D's slop is left out.
            if ((b - a).LengthSquared() <= b2_linearSlop * b2_linearSlop) {
                refused = true;
                break;
            }
            b2EdgeShape shape;
            shape.SetTwoSided(a, b);
            def.shape = &shape;
            c.fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        }
    }
    // Storing the version plus one leaves 0 to mean that no warning was given. A rebuild caused by
    // scale alone keeps the version and so does not warn again. Pieces that were accepted stay in
    // the world.
    if (refused && c.warnedVersion_ != c.version_ + 1) {
        c.warnedVersion_ = c.version_ + 1;
        EngineLog::instance().write(LogLevel::Warning,
                                    std::string(c.typeName()) + ": an outline piece has no area or length, left out",
                                    c.gameObject().name());
    }
    if (c.body_) c.body_->massDirty_ = true;
}

void Physics2DWorld::checkCollider(Collider2D& c) {
    if (c.ownStatic_) {
        // A static collider follows its transform by moving its own body, without a rebuild.
        const Pose2D pose = readPose(c.transform());
        if (pose.pos != c.lastPos_ || pose.angle != c.lastAngle_) {
            c.ownStatic_->SetTransform(toB2(pose.pos), pose.angle);
            c.lastPos_ = pose.pos;
            c.lastAngle_ = pose.angle;
        }
    }
    // Neither fixtures to update nor a body to build them on; the collider is waiting for its
    // Rigidbody2D to enter the world.
    if (c.fixtures_.empty() && !(c.body_ ? c.body_->body_ != nullptr : c.ownStatic_ != nullptr)) return;
    const Vector3 lossy = c.transform().lossyScale();
    // The z scale has no effect on the flat outline and is not compared.
    bool rebuild = c.version_ != c.builtVersion_ || lossy.x != c.builtScale_.x || lossy.y != c.builtScale_.y;
    const Transform* bodyT = bodyTransformOf(c);
    // For a collider below its body, a changed local pose matters too. On the body's own object
    // the map is just the scale, which was compared above.
    if (!rebuild && bodyT && bodyT != &c.transform()) rebuild = !(bodyFrame(c, bodyT, lossy) == c.builtRelative_);
    if (rebuild) {
        // A rebuild reads layer, trigger flag and material anew, so the cheaper updates below are
        // not needed after it.
        destroyFixtures(c);
        buildFixtures(c);
        return;
    }
    if (const int layer = c.gameObject().layer(); layer != c.builtLayer_) {
        // Refilter makes Box2D ask ShouldCollide again, and that reads builtLayer_, so the new
        // layer has to be stored.
        c.builtLayer_ = layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
    if (c.trigger_ != c.builtTrigger_) {
        c.builtTrigger_ = c.trigger_;
        for (b2Fixture* f : c.fixtures_) f->SetSensor(c.trigger_);
    }
    const PhysicsMaterial2D* mat = &materialOf(c);
    if (mat->friction != c.builtFriction_ || mat->bounciness != c.builtBounciness_) {
        c.builtFriction_ = mat->friction;
        c.builtBounciness_ = mat->bounciness;
        for (b2Fixture* f : c.fixtures_) {
            f->SetFriction(mat->friction);
            f->SetRestitution(mat->bounciness);
            // A contact keeps the friction and restitution mixed when it was made, so existing
            // ones are reset. The list belongs to the whole body, hence the check for this
            // fixture.
            for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
                if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                    e->contact->ResetFriction();
                    e->contact->ResetRestitution();
                }
        }
    }
}

// ---- joints ----

void Physics2DWorld::addJoint(HingeJoint2D& j) {
    // Already queued or already made; a second entry would lead to a second Box2D joint.
    if (j.pending_ || j.joint_) return;
    j.pending_ = true;
    pendingJoints_.push_back(&j);
}

void Physics2DWorld::removeJoint(HingeJoint2D& j) {
    if (j.pending_) {
        pendingJoints_.erase(std::remove(pendingJoints_.begin(), pendingJoints_.end(), &j), pendingJoints_.end());
        j.pending_ = false;
    }
    if (j.joint_) {
        world_->DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
}

void Physics2DWorld::createJoint(HingeJoint2D& j) {
    j.pending_ = false;
    // The body must be on the joint's own object; unlike a collider, a joint does not look further
    // up.
    Rigidbody2D* own = j.gameObject().getComponent<Rigidbody2D>();
    if (!own || !own->body_) {
        EngineLog::instance().write(LogLevel::Warning, "HingeJoint2D: its object has no Rigidbody2D in the world",
                                    j.gameObject().name());
        // pending_ is already cleared, so the joint is not tried again until addJoint queues it
        // anew.
        return;
    }
    Rigidbody2D* other = j.connectedBody.get();
    if (other && !other->body_) {
        EngineLog::instance().write(LogLevel::Warning, "HingeJoint2D: the connected body is not in the world",
                                    j.gameObject().name());
        return;
    }
    b2Body* a = own->body_;
    b2Body* b = other ? other->body_ : ground();
    const Vector3 s = own->transform().lossyScale();
    // Box2D anchors carry no scale, so it is applied here: anchor (1, 0) on an object scaled by 2
    // becomes (2, 0).
    const b2Vec2 localA(j.anchor.x * s.x, j.anchor.y * s.y);
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = localA;
    if (j.autoConfigureConnectedAnchor) {
        // The own anchor's present world point is expressed in the other body's frame, so the two
        // anchors coincide and the new joint does not pull the bodies together.
        const b2Vec2 worldAnchor = a->GetWorldPoint(localA);
        def.localAnchorB = b->GetLocalPoint(worldAnchor);
        if (other) {
            const Vector3 os = other->transform().lossyScale();
            // The reverse of the scaling below, so that the stored anchor is in the connected
            // object's local units. A scale of 0 cannot be divided out and gives 0.
            j.connectedAnchor = {os.x != 0 ? def.localAnchorB.x / os.x : 0, os.y != 0 ? def.localAnchorB.y / os.y : 0};
        } else {
            j.connectedAnchor = fromB2(worldAnchor);
        }
    } else if (other) {
        const Vector3 os = other->transform().lossyScale();
        def.localAnchorB = b2Vec2(j.connectedAnchor.x * os.x, j.connectedAnchor.y * os.y);
    } else {
        // The ground body sits unrotated at the origin, so a world point is also its local point.
        def.localAnchorB = toB2(j.connectedAnchor);
    }
    // Takes the present angle between the bodies as zero, so the limits and jointAngle count from
    // the moment of making.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = j.enableCollision;
    def.enableLimit = j.useLimits;
    def.lowerAngle = j.limits.min * detail::kDegToRad;
    def.upperAngle = j.limits.max * detail::kDegToRad;
    def.enableMotor = j.useMotor;
    def.motorSpeed = j.motor.motorSpeed * detail::kDegToRad;
    def.maxMotorTorque = j.motor.maxMotorTorque;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.joint_ = world_->CreateJoint(&def);
}

// ---- the step ----

void Physics2DWorld::flushPending() {
    // Takes the queue in batches, so that entries added during a batch are handled in the next
    // round. A collider removed meanwhile has pending_ cleared and is passed over.
    while (!pendingColliders_.empty()) {
        std::vector<Collider2D*> batch;
        batch.swap(pendingColliders_);
        for (Collider2D* c : batch)
            if (c->pending_) attach(*c);
    }
    if (attachmentDirty_) {
        attachmentDirty_ = false;
        for (Collider2D* c : colliders_) {
            if (c->pending_) continue;
            Rigidbody2D* rb = c->gameObject().getComponentInParent<Rigidbody2D>(true);
            const bool movable = rb && rb->body_;
            // Attaches again when the nearest Rigidbody2D has changed, or when it is the same one
            // but has come into the world since and the collider still has no fixtures.
            if (rb != c->body_ || (movable && c->fixtures_.empty() && !c->ownStatic_)) {
                detach(*c);
                attach(*c);
            }
        }
    }
    if (!pendingJoints_.empty()) {
        std::vector<HingeJoint2D*> batch;
        batch.swap(pendingJoints_);
        for (HingeJoint2D* j : batch)
            if (j->pending_) createJoint(*j);
    }
}

void Physics2DWorld::placeIfMoved(Rigidbody2D& rb) {
    const Pose2D pose = readPose(rb.transform());
    // Compared exactly with the pose last read, not with the Box2D body, so what writeBack stored
    // does not look like a move by the user.
    if (pose.pos == rb.lastPos_ && pose.angle == rb.lastAngle_) return;
    rb.body_->SetTransform(toB2(pose.pos), pose.angle);
    // SetTransform does not wake a body; one moved while asleep would otherwise hang at its new
    // place.
    if (rb.type_ != RigidbodyType2D::Static) rb.body_->SetAwake(true);
    rb.lastPos_ = pose.pos;
    rb.lastAngle_ = pose.angle;
}

void Physics2DWorld::sync() {
    // The order matters: colliders need their bodies before they can be checked, and checking may
    // rebuild fixtures, which marks masses dirty for the last loop. Disabled bodies are not moved
    // here, as enableBody reads their pose.
    flushPending();
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_->IsEnabled()) placeIfMoved(*rb);
    // A rebuild may hand the collider list work; iterate by index.
    for (std::size_t i = 0; i < colliders_.size(); ++i) checkCollider(*colliders_[i]);
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) applyMass(*rb);
}

void Physics2DWorld::simulate(float dt) {
    // Zero, negative and NaN steps do nothing, not even a sync.
    if (!(dt > 0)) return;
    sync();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!(rb->constraints_ & kFreezePosition) || !body->IsEnabled() || body->GetType() == b2_staticBody)
            continue;
        // Box2D can freeze rotation but not a single axis of movement. The velocity on frozen axes
        // is cleared before the step and the position remembered, so that writeBack can undo what
        // the solver still moves.
        rb->preStepPos_ = fromB2(body->GetPosition());
        b2Vec2 v = body->GetLinearVelocity();
        if (rb->constraints_ & kFreezePositionX) v.x = 0;
        if (rb->constraints_ & kFreezePositionY) v.y = 0;
        body->SetLinearVelocity(v);
    }
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    ++steps_;
    // The poses are written before the events go out, so handlers see the transforms as they are
    // after the step. Exits queued before the step, by removed colliders for example, are
    // delivered along with them.
    writeBack();
    findKinematicContacts();
    deliver();
}

void Physics2DWorld::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        if (rb->constraints_ & kFreezePosition) {
            bool held = false;
            b2Vec2 v = body->GetLinearVelocity();
            // With x frozen at 5 and the step ending at 5.02, x goes back to 5 and its velocity to
            // 0.
            if ((rb->constraints_ & kFreezePositionX) && p.x != rb->preStepPos_.x) {
                p.x = rb->preStepPos_.x;
                v.x = 0;
                held = true;
            }
            if ((rb->constraints_ & kFreezePositionY) && p.y != rb->preStepPos_.y) {
                p.y = rb->preStepPos_.y;
                v.y = 0;
                held = true;
            }
            if (held) {
                body->SetTransform(p, angle);
                body->SetLinearVelocity(v);
            }
        }
        // A body that has not moved since the last write leaves its transform alone.
        if (p.x == rb->writtenPos_.x && p.y == rb->writtenPos_.y && angle == rb->writtenAngle_) continue;
        rb->writtenPos_ = fromB2(p);
        rb->writtenAngle_ = angle;
        Transform& t = rb->transform();
        // The plane has no z, so the transform keeps its own.
        t.setPosition({p.x, p.y, t.position().z});
        t.setRotation(detail::zRotation(angle));
        // Reads the pose back instead of keeping p and angle, because the round trip can change
        // the values: 7 radians come back from zAngle as about -5.57. Otherwise the next sync
        // would take that for a move.
        const Pose2D back = readPose(t);
        rb->lastPos_ = back.pos;
        rb->lastAngle_ = back.angle;
    }
}

// ---- contacts ----

void Physics2DWorld::contactBegan(b2Fixture* fa, b2Fixture* fb, bool trigger, std::vector<Vector2> points) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    PairCount& pc = touching_[pairKey(a->id_, b->id_)];
    // Counts touching fixture pairs, while events are per collider pair. A box resting on two
    // pieces of an edge collider raises the count to 2 but gives one enter event.
    if (pc.count++ > 0) return;
    pc.trigger = trigger;
    ContactEvent ev;
    ev.enter = true;
    ev.trigger = trigger;
    ev.a = Ref<Collider2D>(a);
    ev.b = Ref<Collider2D>(b);
    // Taken now, as the solver may have changed the velocities by the time deliver runs.
    ev.velocityA = fromB2(fa->GetBody()->GetLinearVelocity());
    ev.velocityB = fromB2(fb->GetBody()->GetLinearVelocity());
    ev.points = std::move(points);
    events_.push_back(std::move(ev));
}

void Physics2DWorld::contactEnded(b2Fixture* fa, b2Fixture* fb, bool) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    auto it = touching_.find(pairKey(a->id_, b->id_));
    // Other pieces of the same two colliders may still touch; the exit comes when the count
    // reaches 0.
    if (it == touching_.end() || --it->second.count > 0) return;
    ContactEvent ev;
    ev.enter = false;
    // Uses the kind stored at the start, so the exit matches its enter even if a trigger flag was
    // switched in between.
    ev.trigger = it->second.trigger;
    ev.a = Ref<Collider2D>(a);
    ev.b = Ref<Collider2D>(b);
    ev.velocityA = fromB2(fa->GetBody()->GetLinearVelocity());
    ev.velocityB = fromB2(fb->GetBody()->GetLinearVelocity());
    touching_.erase(it);
    events_.push_back(std::move(ev));
}

void Physics2DWorld::dropKinematicPairs(Collider2D& c) {
    for (auto it = kinematicPairs_.begin(); it != kinematicPairs_.end();) {
        if (it->idA != c.id_ && it->idB != c.id_) {
            ++it;
            continue;
        }
        ContactEvent ev;
        ev.enter = false;
        ev.trigger = it->trigger;
        ev.a = it->a;
        ev.b = it->b;
        events_.push_back(std::move(ev));
        // erase keeps the order of the rest, which the merge in findKinematicContacts depends on.
        it = kinematicPairs_.erase(it);
    }
}

void Physics2DWorld::findKinematicContacts() {
    std::vector<KinematicPair> now;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // Box2D makes no contacts between two bodies that are not dynamic, so those with
        // fullKinematic_ set are tested here by hand. Dynamic bodies are left to Box2D on both
        // sides of a pair, or their contacts would be reported twice.
        if (!rb->fullKinematic_ || !body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            struct Query final : b2QueryCallback {
                Physics2DWorld* w;
                b2Fixture* own;
                std::vector<KinematicPair>* out;
                bool ReportFixture(b2Fixture* g) override {
                    b2Body* gb = g->GetBody();
                    b2Body* ob = own->GetBody();
                    // Returning true tells Box2D to go on with the query.
                    if (gb == ob || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) return true;
                    Collider2D* ca = colliderOf(own);
                    Collider2D* cb = colliderOf(g);
                    if (!w->settings_.collides(ca->builtLayer_, cb->builtLayer_)) return true;
                    // The query compares bounding boxes, which Box2D also enlarges, so the shapes
                    // themselves are tested here.
                    if (!b2TestOverlap(own->GetShape(), 0, g->GetShape(), 0, ob->GetTransform(), gb->GetTransform()))
                        return true;
                    KinematicPair p;
                    p.trigger = own->IsSensor() || g->IsSensor();
                    // With the smaller id first, a pair found from both of its bodies gives equal
                    // entries, which are then merged.
                    if (ca->id_ > cb->id_) std::swap(ca, cb);
                    p.idA = ca->id_;
                    p.idB = cb->id_;
                    p.a = Ref<Collider2D>(ca);
                    p.b = Ref<Collider2D>(cb);
                    out->push_back(std::move(p));
                    return true;
                }
            } query;
            query.w = this;
            query.own = f;
            query.out = &now;
            // The shapes built here have a single child, so index 0 covers the whole fixture.
            world_->QueryAABB(&query, f->GetAABB(0));
        }
    }
    // Sorting brings equal pairs together for unique and gives both lists the same order for the
    // merge.
    std::sort(now.begin(), now.end());
    // Collider pairs, not fixture pairs: an edge of several pieces meets once.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const KinematicPair& x, const KinematicPair& y) { return x.idA == y.idA && x.idB == y.idB; }),
              now.end());
    if (now.empty() && kinematicPairs_.empty()) return;
    auto eventOf = [](const KinematicPair& p, bool enter) {
        ContactEvent ev;
        ev.enter = enter;
        ev.trigger = p.trigger;
        ev.a = p.a;
        ev.b = p.b;
        return ev;
    };
    // Walks the old and the new pairs side by side. Old 1-2 and 1-3 against new 1-3 and 2-4 give
    // an exit for 1-2, an enter for 2-4 and nothing for 1-3, which goes on touching.
    std::size_t i = 0, k = 0;
    while (i < kinematicPairs_.size() || k < now.size()) {
        if (k == now.size() || (i < kinematicPairs_.size() && kinematicPairs_[i] < now[k])) {
            events_.push_back(eventOf(kinematicPairs_[i++], false));
        } else if (i == kinematicPairs_.size() || now[k] < kinematicPairs_[i]) {
            events_.push_back(eventOf(now[k++], true));
        } else {
            ++i;
            ++k;
        }
    }
    kinematicPairs_ = std::move(now);
}

void Physics2DWorld::deliver() {
    if (events_.empty()) return;
    std::vector<ContactEvent> batch;
    // Handlers may destroy or disable things and so queue new events; those collect in events_ for
    // the next delivery while this batch is walked undisturbed.
    batch.swap(events_);
    for (ContactEvent& ev : batch) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* own = (side == 0 ? ev.a : ev.b).get();
            Collider2D* other = (side == 0 ? ev.b : ev.a).get();
            if (ev.enter) {
                // An earlier callback may have hidden or destroyed either one.
                if (!shown(own) || !shown(other)) break;
            } else if (!shown(own) || !other) {
                // For an exit the receiver must be shown, but the other collider just has to
                // exist; the second side is still tried.
                continue;
            }
            Collision2D collision;
            if (!ev.trigger) {
                collision.collider = other;
                collision.otherCollider = own;
                collision.rigidbody = other->attachedRigidbody();
                collision.otherRigidbody = own->attachedRigidbody();
                // The other's velocity minus the own: with a at 3 and b at -1, a's side gets -4
                // and b's side 4.
                collision.relativeVelocity = side == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
                collision.contacts = ev.points;
            }
            auto call = [&](Contact2DHandler& h) {
                if (ev.trigger) {
                    if (ev.enter)
                        h.onTriggerEnter2D(*other);
                    else
                        h.onTriggerExit2D(*other);
                } else if (ev.enter) {
                    h.onCollisionEnter2D(collision);
                } else {
                    h.onCollisionExit2D(collision);
                }
            };
            const char* what = ev.trigger ? (ev.enter ? "onTriggerEnter2D" : "onTriggerExit2D")
                                          : (ev.enter ? "onCollisionEnter2D" : "onCollisionExit2D");
            Ref<GameObject> bodyObject;
            // Set only when the body is on another object; otherwise the same handlers would be
            // called twice.
            if (Rigidbody2D* rb = own->attachedRigidbody(); rb && &rb->gameObject() != &own->gameObject())
                bodyObject = Ref<GameObject>(&rb->gameObject());
            Ref<GameObject> ownObject(&own->gameObject());
            callHandlers(*ownObject, what, call);
            if (GameObject* g = bodyObject.get(); g && g->activeInHierarchy()) {
                // The handlers just called may have hidden or destroyed a collider. An enter then
                // stops here, for the other side as well.
                if (ev.enter && (!shown(ev.a.get()) || !shown(ev.b.get()))) break;
                callHandlers(*g, what, call);
            }
        }
    }
}

// ---- queries ----

namespace {

// Collects the fixtures whose bounding boxes meet the query box and whose layer is in the mask.
// These are mere candidates in no useful order, so the callers test the shapes and pick by
// distance or id.
struct Candidates final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    std::uint32_t mask = 0;
    bool ReportFixture(b2Fixture* f) override {
        const int layer = colliderOf(f)->worldLayer();
        if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u)) found.push_back(f);
        return true;
    }
};

} // namespace

RaycastHit2D Physics2DWorld::raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    flushPending();
    RaycastHit2D best;
    const float len = direction.magnitude();
    // Without a direction or a distance, the cast becomes a test of which collider holds the
    // origin.
    const bool point = !(len > 0) || !(distance > 0);
    const Vector2 unit = point ? Vector2{} : direction / len;
    // The cap keeps the end point finite even for an infinite distance.
    const float reach = point ? 0 : std::min(distance, Physics2D::kMaxCastDistance);
    const b2Vec2 p1 = toB2(origin), p2 = toB2(origin + unit * reach);
    Candidates q;
    q.mask = static_cast<std::uint32_t>(layerMask);
    b2AABB box;
    // A ray may run towards smaller x or y, so the corners are sorted per axis.
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    world_->QueryAABB(&q, box);
    std::uint64_t bestId = 0;
    for (b2Fixture* f : q.found) {
        Collider2D* c = colliderOf(f);
        float d;
        Vector2 at, normal;
        // A ray that starts inside a collider hits it at once, at distance 0, with a normal facing
        // back along the ray.
        if (f->TestPoint(p1)) {
            d = 0;
            at = origin;
            normal = -unit;
        } else {
            if (point) continue;
            b2RayCastInput in{p1, p2, 1.0f};
            b2RayCastOutput out;
            if (!f->RayCast(&out, in, 0)) continue;
            // The fraction is along the shortened ray: 0.25 of a reach of 10 is 2.5.
            d = out.fraction * reach;
            at = fromB2(p1 + out.fraction * (p2 - p1));
            normal = fromB2(out.normal);
        }
        // The nearest hit wins, and at equal distance the collider created first, so the result
        // does not depend on the order of the candidates.
        if (best.collider && (d > best.distance || (d == best.distance && c->id_ > bestId))) continue;
        best.collider = c;
        best.distance = d;
        best.point = at;
        best.normal = normal;
        best.fraction = reach > 0 ? d / reach : 0;
        bestId = c->id_;
    }
    return best;
}

Collider2D* Physics2DWorld::overlapCircle(Vector2 point, float radius, std::int32_t layerMask) {
    flushPending();
    // A radius of zero or less, or NaN, makes this a point query.
    if (!(radius > 0)) return overlapPoint(point, layerMask);
    Candidates q;
    q.mask = static_cast<std::uint32_t>(layerMask);
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - radius, point.y - radius);
    box.upperBound = b2Vec2(point.x + radius, point.y + radius);
    world_->QueryAABB(&q, box);
    b2CircleShape circle;
    circle.m_p = toB2(point);
    circle.m_radius = radius;
    // The circle's centre is already in world coordinates, so its transform is the identity.
    b2Transform identity;
    identity.SetIdentity();
    Collider2D* best = nullptr;
    for (b2Fixture* f : q.found) {
        Collider2D* c = colliderOf(f);
        // The collider created first wins, not the nearest one; later ones are skipped before the
        // costlier overlap test.
        if (best && c->id_ >= best->id_) continue;
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) best = c;
    }
    return best;
}

Collider2D* Physics2DWorld::overlapPoint(Vector2 point, std::int32_t layerMask) {
    flushPending();
    Candidates q;
    q.mask = static_cast<std::uint32_t>(layerMask);
    const b2Vec2 p = toB2(point);
    b2AABB box;
    // A box of no size still finds the bounding boxes around the point; TestPoint then decides.
    box.lowerBound = p;
    box.upperBound = p;
    world_->QueryAABB(&q, box);
    Collider2D* best = nullptr;
    for (b2Fixture* f : q.found) {
        Collider2D* c = colliderOf(f);
        if (best && c->id_ >= best->id_) continue;
        if (f->TestPoint(p)) best = c;
    }
    return best;
}

} // namespace zq
