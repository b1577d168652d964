/*
 * Runs small scenes through the engine's 2D physics and checks where bodies end up, what queries
 * hit and which contacts are heard. Two tests step a bare Box2D world beside the engine and ask
 * for exactly equal positions, so both sides must make bodies and fixtures in a matching order
 * with matching values. The helpers build the objects, Recorder components write what they hear
 * into one shared list, and stepping the engine moves the bodies and delivers the contacts. The
 * last test plays a larger scene twice, each time in an engine of its own, and compares the text
 * traces.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/contact_2d_handler.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/physics_2d.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zq {
namespace {

// Fifty steps make a second. Speed grows by 9.81 * 0.02 before each move, so n steps from rest
// fall 0.003924 * n * (n + 1) / 2 units: 25 steps give about 1.28.
constexpr float kStep = 0.02f;

// Writes each contact it hears of as "<object> <kind> <other object>".
struct Recorder final : Component, Contact2DHandler {
    // add() writes through this with no null check, so it is set right after the component is
    // added, before a step can deliver a contact.
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter2D(Collider2D& other) override { add("trigger+", other); }
    void onTriggerExit2D(Collider2D& other) override { add("trigger-", other); }
    void onCollisionEnter2D(const Collision2D& c) override { add("collision+", *c.collider); }
    void onCollisionExit2D(const Collision2D& c) override { add("collision-", *c.collider); }
    void add(const char* kind, Collider2D& other) {
        // The hearer comes first, so one contact heard on both sides gives two different lines,
        // such as "feet trigger+ zone" and "zone trigger+ feet".
        out->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
    }
};

// The transform is placed before the Rigidbody2D is added, so the component joins an object that
// already stands where the test wants it.
GameObject& body(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject& g = GameObject::create(name);
    g.transform().setPosition({at.x, at.y, 0});
    g.addComponent<Rigidbody2D>().setBodyType(type);
    return g;
}

// Without a Rigidbody2D the box stays put under gravity, which makes it a floor, wall or pin. The
// size is the full extent: {10, 1} at the origin has its top at y = 0.5.
GameObject& staticBox(const std::string& name, Vector2 at, Vector2 size) {
    GameObject& g = GameObject::create(name);
    g.transform().setPosition({at.x, at.y, 0});
    g.addComponent<BoxCollider2D>().setSize(size);
    return g;
}

Vector2 pos2(const GameObject& g) {
    const Vector3 p = g.transform().position();
    return {p.x, p.y};
}

// For a turn about z alone, z and w hold the sine and cosine of half the angle, so twice their
// atan2 is the angle in radians. It lies within two pi of zero and does not count turns, so
// compare it modulo a full turn.
float angleOf(const GameObject& g) { return 2.0f * std::atan2(g.transform().rotation().z, g.transform().rotation().w); }

// GoogleTest builds a new fixture for each test, so every one starts with its own engine, log
// capture and empty contact list.
class Physics2DTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    std::vector<std::string> contacts;

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(kStep);
    }
    Recorder& record(GameObject& g) {
        auto& r = g.addComponent<Recorder>();
        r.out = &contacts;
        return r;
    }
};

TEST_F(Physics2DTest, FallingBoxEqualsBareBox2D) {
    GameObject& box = body("box", {0, 5});
    box.transform().setEulerAngles({0, 0, 10});
    box.getComponent<Rigidbody2D>()->setUseAutoMass(true);
    box.addComponent<BoxCollider2D>().setSize({1, 0.5f});
    staticBox("ground", {0, 0}, {10, 1});

    // Made in the order the world makes them: the box's body when its
    // component wakes, the ground's at the next step, then the outlines.
    b2World bare(b2Vec2(0, -9.81f));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0, 5);
    // Read back from the engine's rotation instead of converting 10 degrees again, so both worlds
    // start from the same rounded value. The exact comparisons below would not bear a difference
    // in the last bit.
    bd.angle = angleOf(box);
    // This damping, the density of 1 and the friction of 0.4 are spelled out because Box2D's own
    // defaults differ. They must equal what the engine's components use, or the two paths part.
    bd.angularDamping = 0.05f;
    b2Body* bb = bare.CreateBody(&bd);
    b2BodyDef gd;
    b2Body* ground = nullptr;
    b2PolygonShape bs;
    b2Vec2 bp[4] = {{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {-0.5f, 0.25f}};
    bs.Set(bp, 4);
    b2FixtureDef bf;
    bf.shape = &bs;
    bf.density = 1;
    bf.friction = 0.4f;
    bb->CreateFixture(&bf);
    ground = bare.CreateBody(&gd);
    b2PolygonShape gs;
    b2Vec2 gp[4] = {{-5, -0.5f}, {5, -0.5f}, {5, 0.5f}, {-5, 0.5f}};
    gs.Set(gp, 4);
    b2FixtureDef gf;
    gf.shape = &gs;
    gf.friction = 0.4f;
    ground->CreateFixture(&gf);

    for (int i = 0; i < 150; ++i) {
        engine.step(kStep);
        bare.Step(kStep, 8, 3);
        // Equality is exact because both sides should run the same float operations in the same
        // order. A change to creation order, iteration counts or default values in the engine
        // shows up here.
        ASSERT_EQ(pos2(box).x, bb->GetPosition().x) << "step " << i;
        ASSERT_EQ(pos2(box).y, bb->GetPosition().y) << "step " << i;
        // Box2D's angle adds up over full turns while angleOf wraps, so the difference is reduced
        // to the nearest whole turn first. The trip through a quaternion rounds, hence the small
        // tolerance.
        ASSERT_NEAR(std::remainder(angleOf(box) - bb->GetAngle(), 6.2831853f), 0, 1e-5f) << "step " << i;
    }
    EXPECT_LT(pos2(box).y, 1.0f); // it landed
    // Lying flat, the box rests at the ground's top plus half its own height: 0.5 + 0.25 = 0.75.
    EXPECT_GT(pos2(box).y, 0.7f);
}

TEST_F(Physics2DTest, PendulumEqualsBareBox2D) {
    GameObject& bob = body("bob", {2, 3});
    bob.getComponent<Rigidbody2D>()->setUseAutoMass(true);
    bob.addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& hinge = bob.addComponent<HingeJoint2D>();
    hinge.anchor = {-2, 0}; // the pivot at (0, 3)

    b2World bare(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    b2Body* ground = bare.CreateBody(&gd);
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(2, 3);
    bd.angularDamping = 0.05f;
    b2Body* bb = bare.CreateBody(&bd);
    b2CircleShape cs;
    cs.m_radius = 0.25f;
    b2FixtureDef cf;
    cf.shape = &cs;
    cf.density = 1;
    cf.friction = 0.4f;
    bb->CreateFixture(&cf);
    b2RevoluteJointDef jd;
    jd.bodyA = bb;
    jd.bodyB = ground;
    jd.localAnchorA.Set(-2, 0);
    // The hinge names no connected body, so its match here is a joint to a static body at the
    // origin, where local and world points are the same.
    jd.localAnchorB.Set(0, 3);
    bare.CreateJoint(&jd);

    float lowest = 3;
    // Four seconds of swinging: the bob starts level with the pivot at a distance of 2, so it
    // passes the bottom at 3 - 2 = 1 within this time.
    for (int i = 0; i < 200; ++i) {
        engine.step(kStep);
        bare.Step(kStep, 8, 3);
        ASSERT_EQ(pos2(bob).x, bb->GetPosition().x) << "step " << i;
        ASSERT_EQ(pos2(bob).y, bb->GetPosition().y) << "step " << i;
        lowest = std::min(lowest, pos2(bob).y);
    }
    EXPECT_TRUE(hinge.inWorld());
    // The test never sets this; the engine derives it from the anchor, (2, 3) + (-2, 0) = (0, 3).
    EXPECT_EQ(hinge.connectedAnchor, (Vector2{0, 3}));
    EXPECT_NEAR(lowest, 1.0f, 0.05f); // swung through the bottom, 2 below the pivot
}

TEST_F(Physics2DTest, RemovedHingeLetsTheBodyFall) {
    GameObject& bob = body("bob", {0, 3});
    bob.addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& hinge = bob.addComponent<HingeJoint2D>();
    // The pivot is straight above the bob at (0, 4), so the bob is already at the bottom of its
    // swing and should not move.
    hinge.anchor = {0, 1};
    steps(20);
    EXPECT_NEAR(pos2(bob).y, 3.0f, 0.01f); // hangs under its pivot
    hinge.setEnabled(false);
    // No step runs in between: disabling has to take the joint out of the world at once.
    EXPECT_FALSE(hinge.inWorld());
    steps(25); // half a second: 1.2 units of fall
    EXPECT_LT(pos2(bob).y, 2.0f);
}

// The feet have no Rigidbody2D, so their collider belongs to the hero's body. One enter must reach
// the collider's own object and that body's object, while the zone hears it once, from the feet.
TEST_F(Physics2DTest, OneTriggerEnterReachesTheColliderAndItsBody) {
    GameObject& hero = body("hero", {0, 2});
    hero.getComponent<Rigidbody2D>()->setGravityScale(0);
    GameObject& feet = GameObject::create("feet", &hero.transform());
    feet.transform().setLocalPosition({0, -0.5f, 0});
    auto& feetCollider = feet.addComponent<CircleCollider2D>();
    feetCollider.setRadius(0.2f);
    feetCollider.setIsTrigger(true);
    record(hero);
    record(feet);
    GameObject& zone = staticBox("zone", {0, 1.5f}, {1, 0.2f});
    record(zone);
    // The overlap exists from the start, so the second step shows that an enter is not repeated
    // while the touch lasts.
    steps(2);
    // Sorted because the order in which handlers are told is not what this test fixes.
    std::sort(contacts.begin(), contacts.end());
    EXPECT_EQ(contacts, (std::vector<std::string>{"feet trigger+ zone", "hero trigger+ zone", "zone trigger+ feet"}));
    EXPECT_EQ(feetCollider.attachedRigidbody(), hero.getComponent<Rigidbody2D>());
}

TEST_F(Physics2DTest, LayerMatrixAndALayerChangeNextStep) {
    Physics2DSettings s = Physics2DWorld::current().settings();
    s.ignoreLayerCollision(9, 12);
    // settings() is copied, changed and handed back whole, so the other settings keep their
    // values.
    Physics2DWorld::current().setSettings(s);

    GameObject& stone = body("stone", {0, 1.2f});
    stone.setLayer(9);
    stone.addComponent<CircleCollider2D>().setRadius(0.25f);
    GameObject& pin = staticBox("pin", {0, 0}, {4, 0.2f});
    pin.setLayer(12);
    record(stone);
    // 0.8 seconds of free fall cover about 3.2 units, from 1.2 down to about -2, well past the
    // pin.
    steps(40);
    EXPECT_TRUE(contacts.empty());
    EXPECT_LT(pos2(stone).y, -1.0f); // fell through the pin

    // Back above the pin on a layer that meets it: it lands.
    stone.transform().setPosition({0, 1.2f, 0});
    // The stone is still falling at nearly 8 units per second, and a new position alone is not
    // counted on to stop it.
    stone.getComponent<Rigidbody2D>()->setVelocity({0, 0});
    stone.setLayer(10);
    steps(40);
    EXPECT_EQ(contacts, (std::vector<std::string>{"stone collision+ pin"}));
    // The pin's top at 0.1 plus the radius of 0.25.
    EXPECT_NEAR(pos2(stone).y, 0.35f, 0.02f);
}

// A row names the layers its own layer still meets and shuts out the rest, in both directions: 9
// keeps 9 and 10, so 9 with 12 and 12 with 9 are off. An empty row meets nothing, not even itself;
// layers without a row stay on, and unknown keys are ignored.
TEST_F(Physics2DTest, SettingsFromJson) {
    Physics2DSettings s;
    applyPhysics2DSettingsJson(s, R"({"gravity": [0, -5], "velocityIterations": 6,
        "layerCollisionMatrix": {"9": [9, 10], "11": []}, "unknown": 1})");
    EXPECT_EQ(s.gravity, (Vector2{0, -5}));
    EXPECT_EQ(s.velocityIterations, 6);
    EXPECT_TRUE(s.collides(9, 10));
    EXPECT_FALSE(s.collides(9, 12));
    EXPECT_FALSE(s.collides(12, 9));
    EXPECT_FALSE(s.collides(11, 11));
    EXPECT_TRUE(s.collides(12, 13));
    // In turn: a top level that is no object, gravity that is no pair, a row and an entry beyond
    // layer 31, and an iteration count below 1. Each must throw and leave gravity at its default.
    for (const char* bad : {"[]", R"({"gravity": 1})", R"({"layerCollisionMatrix": {"32": []}})",
                            R"({"layerCollisionMatrix": {"9": [40]}})", R"({"positionIterations": 0})"}) {
        Physics2DSettings t;
        EXPECT_THROW(applyPhysics2DSettingsJson(t, bad), std::invalid_argument) << bad;
        EXPECT_EQ(t.gravity, (Vector2{0, -9.81f})) << bad;
    }
}

TEST_F(Physics2DTest, KinematicPinsTouchWithFullKinematicContacts) {
    GameObject& a = body("pinA", {-1, 0}, RigidbodyType2D::Kinematic);
    GameObject& b = body("pinB", {1, 0}, RigidbodyType2D::Kinematic);
    a.addComponent<BoxCollider2D>().setSize({1, 0.2f});
    b.addComponent<BoxCollider2D>().setSize({1, 0.2f});
    // The head: a trigger on a child of the pin.
    GameObject& head = GameObject::create("headA", &a.transform());
    // The head sits at the pin's right end, x = -0.5, and reaches 0.1 beyond it. It has 0.9 to
    // travel to pinB's left end at 0.5 and the pin itself 1.0, so at 0.08 a step the trigger
    // enters a step or so before the collision.
    head.transform().setLocalPosition({0.5f, 0, 0});
    auto& hc = head.addComponent<CircleCollider2D>();
    hc.setRadius(0.1f);
    hc.setIsTrigger(true);
    record(head);
    record(b);
    a.getComponent<Rigidbody2D>()->setUseFullKinematicContacts(true);
    a.getComponent<Rigidbody2D>()->setVelocity({4, 0});
    steps(20); // 1.6 units at 4 units/s: the head and the pin's end pass pinB's left end
    // Only the head and pinB carry recorders, so the trigger gives two lines and the collision
    // between the pins just one.
    EXPECT_EQ(contacts, (std::vector<std::string>{"pinB trigger+ headA", "headA trigger+ pinB", "pinB collision+ pinA"}));
    contacts.clear();
    a.getComponent<Rigidbody2D>()->setVelocity({-4, 0});
    // The same time at the opposite speed brings pinA back to its start, so the run without the
    // flag covers the same path.
    steps(20);
    // The pin's end leaves pinB before its head does.
    EXPECT_EQ(contacts, (std::vector<std::string>{"pinB collision- pinA", "pinB trigger- headA", "headA trigger- pinB"}));

    // Without the flag the same pins pass each other unheard.
    contacts.clear();
    a.getComponent<Rigidbody2D>()->setUseFullKinematicContacts(false);
    a.getComponent<Rigidbody2D>()->setVelocity({4, 0});
    steps(20);
    EXPECT_TRUE(contacts.empty());
}

// The pin spans x from -1 to 1 and the wall from 4.5 to 5.5. The expected hits and misses below
// follow from these edges.
TEST_F(Physics2DTest, ZeroLengthRayIsAPointQueryAndRaysFromInsideHitAtZero) {
    GameObject& pin = staticBox("pin", {0, 0}, {2, 1});
    pin.setLayer(12);
    staticBox("wall", {5, 0}, {1, 4});
    engine.step(kStep);

    RaycastHit2D tap = Physics2D::Raycast({0.5f, 0.2f}, {0, 0}, 0);
    ASSERT_TRUE(tap);
    EXPECT_EQ(&tap.collider->gameObject(), &pin);
    EXPECT_EQ(tap.distance, 0);
    EXPECT_EQ(tap.point, (Vector2{0.5f, 0.2f}));
    EXPECT_FALSE(Physics2D::Raycast({3, 0}, {0, 0}, 0));
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0.2f}, {0, 0}, 0, 1 << 13)); // masked out

    RaycastHit2D inside = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(inside);
    EXPECT_EQ(&inside.collider->gameObject(), &pin);
    EXPECT_EQ(inside.distance, 0);

    // With layer 12 masked out the ray passes through the pin it starts in and meets the wall's
    // left face at 4.5, whose normal points back along the ray.
    RaycastHit2D past = Physics2D::Raycast({0, 0}, {1, 0}, 10, ~(1 << 12));
    ASSERT_TRUE(past);
    EXPECT_EQ(past.collider->gameObject().name(), "wall");
    EXPECT_NEAR(past.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(past.normal.x, -1, 1e-5f);

    RaycastHit2D line = Physics2D::Linecast({-3, 0}, {3, 0});
    ASSERT_TRUE(line);
    EXPECT_EQ(line.collider->gameObject().name(), "pin");
    // The distance is in world units, from -3 to the pin's face at -1, not a fraction of the
    // line's length.
    EXPECT_NEAR(line.distance, 2.0f, 1e-4f);
    EXPECT_FALSE(Physics2D::Linecast({-3, 0}, {-2, 0}));

    ASSERT_NE(Physics2D::OverlapPoint({5, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1.5f})->gameObject().name(), "wall");
    ASSERT_NE(Physics2D::OverlapCircle({4.2f, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.5f)->gameObject().name(), "wall");
    // The circle reaches 4.4, just short of the wall; from 4.2 above it reached 4.7.
    EXPECT_EQ(Physics2D::OverlapCircle({3.9f, 0}, 0.5f), nullptr);
}

TEST_F(Physics2DTest, EqualHitsGoToTheColliderMadeFirst) {
    staticBox("first", {2, 0}, {1, 1});
    staticBox("second", {2, 0}, {1, 1});
    GameObject& trigger = staticBox("third", {2, 0}, {1, 1});
    trigger.getComponent<BoxCollider2D>()->setIsTrigger(true);
    // No step has run yet, so queries must see new colliders by themselves. The disabling and
    // hiding below must count at once too.
    ASSERT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider->gameObject().name(), "first");
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0})->gameObject().name(), "first");
    // Triggers are hit too.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::kAllLayers).distance, 1.5f);
    GameObject::find("first")->getComponent<BoxCollider2D>()->setEnabled(false);
    GameObject::find("second")->setActive(false);
    ASSERT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    // With the other two out of the way the trigger is the hit that remains, at the same place.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider->gameObject().name(), "third");
}

TEST_F(Physics2DTest, AHiddenBodyStandsStillAndMeetsNothing) {
    GameObject& ball = body("ball", {0, 3});
    ball.addComponent<CircleCollider2D>().setRadius(0.25f);
    staticBox("floor", {0, 0}, {4, 1});
    record(ball);
    steps(5);
    ball.setActive(false);
    // Taken after hiding, so the exact comparison below proves that neither gravity nor the kept
    // velocity moves the body for two seconds.
    const Vector2 held = pos2(ball);
    steps(100);
    EXPECT_EQ(pos2(ball), held);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(Physics2D::OverlapPoint(held), nullptr);
    ball.setActive(true);
    steps(100);
    EXPECT_EQ(contacts, (std::vector<std::string>{"ball collision+ floor"}));
    // The floor's top at 0.5 plus the radius of 0.25.
    EXPECT_NEAR(pos2(ball).y, 0.75f, 0.02f);
}

// A body gone to sleep falls once what holds it goes: the link it hangs
// from by a joint, or the box it rests on, hidden.
TEST_F(Physics2DTest, ASleepingBodyFallsWhenWhatHoldsItIsHidden) {
    struct Case {
        const char* name;
        bool hanging;
    } cases[] = {{"hangs from a hidden link", true}, {"rests on a hidden box", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = body("holder", {0, 3}, RigidbodyType2D::Kinematic);
        holder.addComponent<BoxCollider2D>().setSize({1, 0.2f});
        // Hanging, the anchor 0.5 above the load meets the holder's centre at y = 3. Resting, the
        // holder's top at 3.1 plus half the load's height gives 3.2. Both start at rest.
        GameObject& load = body("load", {0, c.hanging ? 2.5f : 3.2f});
        load.addComponent<BoxCollider2D>().setSize({0.2f, 0.2f});
        if (c.hanging) {
            auto& j = load.addComponent<HingeJoint2D>();
            j.anchor = {0, 0.5f};
            j.connectedBody = holder.getComponent<Rigidbody2D>();
        }
        steps(100); // two seconds at rest: both asleep
        const float held = pos2(load).y;
        holder.setActive(false);
        // Falling a full unit takes 23 steps, so the load has to wake almost at once to pass
        // within 25.
        steps(25);
        EXPECT_LT(pos2(load).y, held - 1.0f);
        destroy(holder);
        destroy(load);
        // One step between the destroys and the next case, which reuses the same names and places.
        steps(1);
    }
}

TEST_F(Physics2DTest, AHiddenColliderEndsItsContactsAndLaterOnesAreDropped) {
    // Two gems rest on one lava floor: the first handler to hear of them hides
    // both, so the second gem's enter is dropped and nothing hears it.
    struct Eater final : Component, Contact2DHandler {
        std::vector<std::string>* out = nullptr;
        void onTriggerEnter2D(Collider2D& other) override {
            out->push_back("ate " + other.gameObject().name());
            GameObject::find("gem1")->setActive(false);
            GameObject::find("gem2")->setActive(false);
        }
    };
    GameObject& lava = staticBox("lava", {0, 0}, {4, 1});
    lava.getComponent<BoxCollider2D>()->setIsTrigger(true);
    lava.addComponent<Eater>().out = &contacts;
    for (const char* name : {"gem1", "gem2"}) {
        GameObject& g = body(name, {0, 0.3f});
        g.getComponent<Rigidbody2D>()->setGravityScale(0);
        g.addComponent<CircleCollider2D>().setRadius(0.2f);
    }
    steps(3);
    // Only the count is checked, so either gem may be the one heard first.
    EXPECT_EQ(contacts.size(), 1u);
    // The dropped enter must leave the queue as well, not wait there for a later step.
    EXPECT_EQ(Physics2DWorld::current().pendingContactCount(), 0u);
}

TEST_F(Physics2DTest, FrozenAxesAreHeld) {
    GameObject& box = body("box", {1, 3});
    box.addComponent<BoxCollider2D>();
    auto* rb = box.getComponent<Rigidbody2D>();
    rb->setConstraints(kFreezePositionY | kFreezeRotation);
    rb->setVelocity({2, 5});
    steps(10);
    // The upward speed of 5 is discarded, so y does not change at all, while x moves 2 * 0.2 =
    // 0.4.
    EXPECT_EQ(pos2(box).y, 3.0f);
    EXPECT_NEAR(pos2(box).x, 1.4f, 1e-3f);
    EXPECT_EQ(rb->velocity().y, 0);
    // The new flags replace the old ones: x is now held, and y is free to fall.
    rb->setConstraints(kFreezePositionX);
    steps(10);
    EXPECT_NEAR(pos2(box).x, 1.4f, 1e-3f);
    EXPECT_LT(pos2(box).y, 3.0f);
}

TEST_F(Physics2DTest, CodeMovesPlaceTheBodyAndScaleChangesApplyNextStep) {
    GameObject& box = body("box", {0, 0}, RigidbodyType2D::Kinematic);
    box.addComponent<BoxCollider2D>();
    engine.step(kStep);
    box.transform().setPosition({3, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr); // not placed yet
    engine.step(kStep);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), box.getComponent<BoxCollider2D>());
    EXPECT_EQ(box.getComponent<Rigidbody2D>()->position(), (Vector2{3, 0}));

    box.transform().setLocalScale({4, 1, 1});
    // This point is 1.5 from the centre, outside the box until its width is multiplied by 4.
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    engine.step(kStep);
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), box.getComponent<BoxCollider2D>());
}

TEST_F(Physics2DTest, MaterialsAndTheirChangesApplyAtTheNextStep) {
    auto bouncy = std::make_shared<PhysicsMaterial2D>();
    bouncy->bounciness = 1;
    GameObject& ball = body("ball", {0, 2});
    auto& circle = ball.addComponent<CircleCollider2D>();
    circle.setRadius(0.25f);
    circle.setSharedMaterial(bouncy);
    staticBox("floor", {0, 0}, {4, 1});
    float highestAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 60; ++i) {
        engine.step(kStep);
        if (ball.getComponent<Rigidbody2D>()->velocity().y > 0) bounced = true;
        // Height counts only after the turn upward; the start at y = 2 would otherwise pass the
        // check by itself. The ball lands after about 0.5 seconds and peaks after about 1, inside
        // the 1.2 seconds run here.
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, pos2(ball).y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfterBounce, 1.5f);
    // Without bounce the next landing stays down.
    bouncy->bounciness = 0;
    steps(150);
    EXPECT_NEAR(pos2(ball).y, 0.75f, 0.02f);
    EXPECT_NEAR(ball.getComponent<Rigidbody2D>()->velocity().y, 0, 0.05f);
    EXPECT_THROW(PhysicsMaterial2D::fromJson(R"({"bounciness": 2})"), std::invalid_argument);
    EXPECT_EQ(PhysicsMaterial2D::fromJson(R"({"friction": 0})")->friction, 0);
}

TEST_F(Physics2DTest, DegenerateOutlinesAreLeftOutWithOneWarning) {
    GameObject& g = GameObject::create("flat");
    // Three points on one line enclose no area, so no shape can be made. The second step shows the
    // warning is not repeated, and new points give the outline another try.
    g.addComponent<PolygonCollider2D>().setPoints({{0, 0}, {1, 0}, {2, 0}});
    engine.step(kStep);
    engine.step(kStep);
    EXPECT_FALSE(g.getComponent<PolygonCollider2D>()->inWorld());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    g.getComponent<PolygonCollider2D>()->setPoints({{0, 0}, {1, 0}, {1, 1}});
    engine.step(kStep);
    EXPECT_TRUE(g.getComponent<PolygonCollider2D>()->inWorld());
}

// A small scene of balls, a seesaw on a hinge and kinematic pins, as a trace
// of poses and contacts.
std::vector<std::string> runScene() {
    Engine engine;
    std::vector<std::string> trace;
    GameObject& floor = staticBox("floor", {0, -2}, {10, 0.5f});
    // Points are local to the floor at y = -2, so this is an open tray with walls up to y = 1 that
    // keeps the balls in.
    floor.addComponent<EdgeCollider2D>().setPoints({{-5, 3}, {-5, 0}, {5, 0}, {5, 3}});
    for (int i = 0; i < 12; ++i) {
        GameObject& b = body("ball" + std::to_string(i), {-2.0f + 0.37f * static_cast<float>(i), 2.0f + 0.1f * i});
        b.addComponent<CircleCollider2D>().setRadius(0.15f);
        auto& r = b.addComponent<Recorder>();
        r.out = &trace;
    }
    GameObject& plank = body("plank", {0, -1});
    plank.addComponent<BoxCollider2D>().setSize({3, 0.1f});
    plank.addComponent<HingeJoint2D>();
    GameObject& pin = body("pin", {-3, 0.5f}, RigidbodyType2D::Kinematic);
    pin.addComponent<BoxCollider2D>().setSize({2, 0.1f});
    pin.getComponent<Rigidbody2D>()->setUseFullKinematicContacts(true);
    for (int i = 0; i < 120; ++i) {
        if (i == 30) pin.getComponent<Rigidbody2D>()->setVelocity({4, 0});
        // Recorders add their lines during the step, so a step's contacts stand before its plank
        // line and their order is compared too.
        engine.step(kStep);
        char line[64];
        std::snprintf(line, sizeof line, "%d %.6f %.6f", i, plank.transform().position().x, angleOf(plank));
        trace.push_back(line);
    }
    for (int i = 0; i < 12; ++i) {
        const Vector3 p = GameObject::find("ball" + std::to_string(i))->transform().position();
        char line[64];
        std::snprintf(line, sizeof line, "ball %.7f %.7f", p.x, p.y);
        trace.push_back(line);
    }
    return trace;
}

// A plain TEST without the fixture, so no other engine is alive while runScene makes its own, one
// after the other.
TEST(Physics2DRerun, EqualRerunsGiveEqualTraces) {
    LogCapture log;
    const auto first = runScene();
    const auto second = runScene();
    EXPECT_EQ(first, second);
    // Poses alone give 120 + 12 = 132 lines, so passing takes at least 9 contact lines.
    EXPECT_GT(first.size(), 140u); // contacts were heard
}

} // namespace
} // namespace zq
