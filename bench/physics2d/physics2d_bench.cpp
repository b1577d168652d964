// One step of the 2D world with its engine work (sync, step, write-back,
// contacts to handlers) against a bare b2World of the same shapes stepped
// alone. The scene is a list of shapes from a builder, so another level's
// shapes can be measured the same way.
#include "bench/common/paired.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/contact_2d_handler.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

namespace zq {
namespace {

constexpr float kStep = 0.02f;

struct ShapeSpec {
    bool circle = false;
    RigidbodyType2D type = RigidbodyType2D::Static;
    Vector2 pos;
    Vector2 size;      // boxes
    float radius = 0;  // circles
    bool fullKinematic = false;
};

// A scene: its shapes, and where matter that has come to rest starts again.
struct SceneSpec {
    std::vector<ShapeSpec> shapes;
    std::vector<std::size_t> matter; // indices of the falling shapes
    Vector2 rainFrom, rainSize;
};

// A box of pins (kinematic, with full kinematic contacts) and a few hundred
// small dynamic circles that fall onto them and the floor.
SceneSpec pinsAndCircles(int circles) {
    SceneSpec s;
    s.shapes.push_back({false, RigidbodyType2D::Static, {0, -0.25f}, {6, 0.5f}});
    s.shapes.push_back({false, RigidbodyType2D::Static, {-3.25f, 4}, {0.5f, 8}});
    s.shapes.push_back({false, RigidbodyType2D::Static, {3.25f, 4}, {0.5f, 8}});
    for (int i = 0; i < 6; ++i)
        s.shapes.push_back({false, RigidbodyType2D::Kinematic, {-2.0f + 0.8f * i, 1.5f + (i % 2) * 1.2f},
                            {1.2f, 0.12f}, 0, true});
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f), r(0.05f, 0.09f);
    for (int i = 0; i < circles; ++i) {
        s.matter.push_back(s.shapes.size());
        s.shapes.push_back({true, RigidbodyType2D::Dynamic,
                            {-2.6f + 0.2f * (i % 26) + jitter(rng), 3.5f + 0.2f * (i / 26) + jitter(rng)}, {}, r(rng)});
    }
    s.rainFrom = {-2.6f, 7.0f};
    s.rainSize = {5.2f, 0.8f};
    return s;
}

struct ContactCount final : Component, Contact2DHandler {
    long* count = nullptr;
    void onTriggerEnter2D(Collider2D&) override { ++*count; }
    void onCollisionEnter2D(const Collision2D&) override { ++*count; }
    void onCollisionExit2D(const Collision2D&) override { ++*count; }
};

// Where the n-th piece of matter starts again, the same on both sides.
Vector2 rainPoint(const SceneSpec& s, long n) {
    const float u = static_cast<float>((n * 37) % 101) / 101.0f, v = static_cast<float>((n * 17) % 11) / 11.0f;
    return {s.rainFrom.x + u * s.rainSize.x, s.rainFrom.y + v * s.rainSize.y};
}

class EngineSide {
public:
    explicit EngineSide(const SceneSpec& spec) : spec_(spec) {
        for (const ShapeSpec& sh : spec.shapes) {
            GameObject& g = GameObject::create("shape");
            g.transform().setPosition({sh.pos.x, sh.pos.y, 0});
            if (sh.type != RigidbodyType2D::Static) {
                auto& rb = g.addComponent<Rigidbody2D>();
                rb.setBodyType(sh.type);
                rb.setUseAutoMass(true);
                rb.setUseFullKinematicContacts(sh.fullKinematic);
            }
            if (sh.circle)
                g.addComponent<CircleCollider2D>().setRadius(sh.radius);
            else
                g.addComponent<BoxCollider2D>().setSize(sh.size);
            if (sh.type == RigidbodyType2D::Dynamic) g.addComponent<ContactCount>().count = &contacts_;
            objects_.push_back(&g.transform());
        }
    }
    void step() {
        // Two pieces of matter start again at the top each step.
        for (int k = 0; k < 2; ++k, ++rained_) {
            const Vector2 p = rainPoint(spec_, rained_);
            objects_[spec_.matter[static_cast<std::size_t>(rained_) % spec_.matter.size()]]->setPosition({p.x, p.y, 0});
        }
        engine_.step(kStep);
    }
    long contacts() const { return contacts_; }

private:
    Engine engine_;
    const SceneSpec& spec_;
    std::vector<Transform*> objects_;
    long contacts_ = 0;
    long rained_ = 0;
};

class BareSide final : b2ContactListener {
public:
    explicit BareSide(const SceneSpec& spec) : spec_(spec), world_(b2Vec2(0, -9.81f)) {
        world_.SetContactListener(this);
        for (const ShapeSpec& sh : spec.shapes) {
            b2BodyDef bd;
            bd.type = sh.type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : sh.type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                              : b2_staticBody;
            bd.position.Set(sh.pos.x, sh.pos.y);
            bd.angularDamping = 0.05f;
            b2Body* b = world_.CreateBody(&bd);
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = 0.4f;
            b2CircleShape c;
            b2PolygonShape p;
            if (sh.circle) {
                c.m_radius = sh.radius;
                fd.shape = &c;
            } else {
                p.SetAsBox(sh.size.x / 2, sh.size.y / 2);
                fd.shape = &p;
            }
            b->CreateFixture(&fd);
            bodies_.push_back(b);
        }
    }
    void step() {
        for (int k = 0; k < 2; ++k, ++rained_) {
            const Vector2 p = rainPoint(spec_, rained_);
            b2Body* b = bodies_[spec_.matter[static_cast<std::size_t>(rained_) % spec_.matter.size()]];
            b->SetTransform(b2Vec2(p.x, p.y), b->GetAngle());
            b->SetAwake(true);
        }
        world_.Step(kStep, 8, 3);
    }
    long contacts() const { return contacts_; }

private:
    void BeginContact(b2Contact*) override { ++contacts_; }
    void EndContact(b2Contact*) override { ++contacts_; }

    const SceneSpec& spec_;
    b2World world_;
    std::vector<b2Body*> bodies_;
    long contacts_ = 0;
    long rained_ = 0;
};

// The mini-game's level_02 as shapes: water (left) and lava (right) in two
// chambers over a floor, the wall between them open at the bottom behind a
// kinematic key pin, the hero's box on the floor; the matter falls and piles.
SceneSpec level02(int particles) {
    SceneSpec s;
    s.shapes.push_back({false, RigidbodyType2D::Static, {0, -2.25f}, {6, 0.5f}});
    s.shapes.push_back({false, RigidbodyType2D::Static, {-3.25f, 1}, {0.5f, 7}});
    s.shapes.push_back({false, RigidbodyType2D::Static, {3.25f, 1}, {0.5f, 7}});
    s.shapes.push_back({false, RigidbodyType2D::Static, {0, 1.5f}, {0.2f, 5}});
    s.shapes.push_back({false, RigidbodyType2D::Kinematic, {0, -1.25f}, {0.2f, 1.5f}, 0, true});
    s.shapes.push_back({false, RigidbodyType2D::Dynamic, {-2, -1.5f}, {0.5f, 1}});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    for (int i = 0; i < particles; ++i) {
        const bool lava = i % 2 == 1;
        const int k = i / 2;
        s.matter.push_back(s.shapes.size());
        s.shapes.push_back({true, RigidbodyType2D::Dynamic,
                            {(lava ? 0.3f : -2.8f) + 0.2f * (k % 13) + jitter(rng), 0.5f + 0.2f * (k / 13) + jitter(rng)},
                            {}, 0.08f});
    }
    s.rainFrom = {-2.8f, 3.5f};
    s.rainSize = {5.6f, 0.5f};
    return s;
}

void BM_StepOverBareBox2D(benchmark::State& state, SceneSpec (*build)(int)) {
    const SceneSpec spec = build(static_cast<int>(state.range(0)));
    auto bare = std::make_unique<BareSide>(spec);
    {
        // Only one engine lives at a time; the bare side needs none.
        EngineSide engineSide(spec);
        // Into the falling, piling state before the timing.
        for (int i = 0; i < 100; ++i) {
            engineSide.step();
            bare->step();
        }
        bench::runPaired(
            state, 10, [&] { engineSide.step(); }, [&] { bare->step(); });
        state.counters["contacts"] = static_cast<double>(engineSide.contacts());
        state.counters["bare_contacts"] = static_cast<double>(bare->contacts());
    }
}
BENCHMARK_CAPTURE(BM_StepOverBareBox2D, pins_and_circles, &pinsAndCircles)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepOverBareBox2D, level_02, &level02)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zq

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
