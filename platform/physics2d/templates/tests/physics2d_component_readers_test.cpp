/*
 * Checks the readers from template text to running world. Templates are decoded through the
 * content decoder and the resulting components inspected; one is also instantiated and stepped, to
 * show that its links and shapes work in the simulation. The other tests cover materials found by
 * address and the messages for malformed entries.
 */
#include "platform/physics2d/templates/physics2d_component_readers.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics_2d.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Holds an engine for the tests that step or query the world. The readers are added to a shared
// instance, so SetUp resets the singletons before registering, and TearDown resets them again to
// keep one test's state from the next.
class Physics2DReaders : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    void SetUp() override {
        resetSingletons();
        Physics2DComponentReaders::registerAll(content::TemplateComponentReaders::Instance());
    }
    void TearDown() override { resetSingletons(); }
    // Gives null on failure, with the reason in error. It passes no asset resolver, so templates
    // that name a material by address are decoded directly in the material test instead.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error));
    }
};

// A rope of two segments under a fixed pin, and a floor.
constexpr const char* kRope = R"({"name": "Level", "children": [
  {"name": "Pin", "components": [
     {"type": "Rigidbody2D", "bodyType": "Static"},
     {"type": "BoxCollider2D", "size": [0.5, 0.1]}]},
  {"name": "Seg1", "components": [
     {"type": "Rigidbody2D", "gravityScale": 2, "constraints": ["FreezeRotation"], "mass": 0.5},
     {"type": "CircleCollider2D", "radius": 0.1, "offset": [0, 0.05], "isTrigger": true},
     {"type": "HingeJoint2D", "connectedBody": "Pin", "anchor": [0, 0.5], "useLimits": true, "limits": [-30, 30]}]},
  {"name": "Seg2", "components": [
     {"type": "Rigidbody2D", "bodyType": "Dynamic", "useAutoMass": true},
     {"type": "PolygonCollider2D", "points": [[-0.1, -0.1], [0.1, -0.1], [0, 0.1]], "density": 2},
     {"type": "HingeJoint2D", "connectedBody": "Seg1", "anchor": [0, 0.5]}]},
  {"name": "Floor", "components": [
     {"type": "EdgeCollider2D", "points": [[-5, -3], [5, -3]]}]}]})";

// Follows one template through decoding, instantiation and stepping. The expected values differ
// from the component defaults where the defaults are known, such as gravity scale 2 against 1 and
// mass 0.5 against 1, so a field that was skipped would show.
TEST_F(Physics2DReaders, ATemplateCarriesItsBodiesCollidersAndJoints) {
    std::string error;
    auto t = load(kRope, error);
    ASSERT_TRUE(t) << error;
    const GameObject& tpl = *t->root;
    auto* seg1 = tpl.transform().find("Seg1")->gameObject().getComponent<Rigidbody2D>();
    EXPECT_EQ(seg1->gravityScale(), 2);
    // The single name in the list becomes bit 4 alone.
    EXPECT_EQ(seg1->constraints(), kFreezeRotation);
    EXPECT_EQ(seg1->mass(), 0.5f);
    auto* circle = tpl.transform().find("Seg1")->gameObject().getComponent<CircleCollider2D>();
    EXPECT_EQ(circle->radius(), 0.1f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->offset(), (Vector2{0, 0.05f}));
    auto* hinge = tpl.transform().find("Seg2")->gameObject().getComponent<HingeJoint2D>();
    // The name "Seg1" must lead to the very body inside this template, hence the comparison of
    // pointers.
    EXPECT_EQ(hinge->connectedBody.get(), seg1);
    EXPECT_EQ(tpl.transform().find("Seg1")->gameObject().getComponent<HingeJoint2D>()->limits.min, -30);

    // A copy's joints hold the copy's bodies, and the rope hangs in the world.
    GameObject& level = instantiate(tpl);
    // The bodies are looked up again under the copy's root, as comparing with seg1 would test the
    // template's own link.
    auto* copy1 = level.transform().find("Seg1")->gameObject().getComponent<Rigidbody2D>();
    EXPECT_EQ(level.transform().find("Seg2")->gameObject().getComponent<HingeJoint2D>()->connectedBody.get(), copy1);
    // Ten steps of 0.02 make 0.2 seconds, in which the world takes in the new bodies, colliders
    // and joints.
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    EXPECT_TRUE(level.transform().find("Seg2")->gameObject().getComponent<HingeJoint2D>()->inWorld());
    // The hinge to the static pin has to hold the segment near its start at y = 0. Falling freely
    // at gravity scale 2, it would drop about 0.4 units in 0.2 seconds under a gravity of 9.81,
    // well beyond the tolerance of 0.05.
    EXPECT_NEAR(level.transform().find("Seg1")->position().y, 0, 0.05f);
    // The line runs down x = 0 from y = -2 to -4 and so crosses the floor edge at y = -3, which
    // spans x from -5 to 5. It starts below the rope, so the floor is what it meets.
    EXPECT_TRUE(Physics2D::Linecast({0, -2}, {0, -4}));
    // Read from the copy, so the density must survive instantiation as well as decoding.
    EXPECT_EQ(level.transform().find("Seg2")->gameObject().getComponent<PolygonCollider2D>()->density(), 2);
}

TEST_F(Physics2DReaders, MaterialsAreAssetsByAddress) {
    // A local set of decoders shows that registerDecoders alone is enough to decode a material
    // payload.
    content::AssetDecoders decoders;
    Physics2DComponentReaders::registerDecoders(decoders);
    std::string error;
    auto bouncy = std::dynamic_pointer_cast<PhysicsMaterial2D>(decoders.decode(
        PhysicsMaterial2D::Kind(), {R"({"friction": 0.1, "bounciness": 0.9})", nullptr, ImageCaps{}, nullptr}, error));
    ASSERT_TRUE(bouncy) << error;
    EXPECT_EQ(bouncy->friction, 0.1f);
    EXPECT_EQ(std::string(assetKindName(bouncy->kind())), "PhysicsMaterial2D");
    // An empty array is valid JSON but not an object, so fromJson throws, and the decoder set has
    // to turn that into a null result.
    EXPECT_FALSE(decoders.decode(PhysicsMaterial2D::Kind(), {"[]", nullptr, ImageCaps{}, nullptr}, error));

    // Answers only when address and kind both match, so the test also fails if a reader asks for
    // the wrong kind. Otherwise it gives null and a reason holding the address.
    auto resolve = [&](const std::string& address, AssetKind kind, std::string& why) -> std::shared_ptr<Asset> {
        if (address == "Physics/bouncy" && kind == PhysicsMaterial2D::Kind()) return bouncy;
        why = "no asset " + address;
        return nullptr;
    };
    auto t = exactAs<ObjectTemplate>(content::AssetDecoder::decode(
        AssetKind::ObjectTemplate,
        R"({"name": "Ball", "components": [{"type": "Rigidbody2D", "sharedMaterial": "Physics/bouncy"},
             {"type": "CircleCollider2D", "sharedMaterial": "Physics/bouncy"}]})",
        nullptr, ImageCaps{}, error, resolve));
    ASSERT_TRUE(t) << error;
    // Body and collider must hold the same object that the resolver returned, not equal copies of
    // it.
    EXPECT_EQ(t->root->getComponent<Rigidbody2D>()->sharedMaterial(), bouncy);
    EXPECT_EQ(t->root->getComponent<CircleCollider2D>()->sharedMaterial(), bouncy);
    // An address that cannot be resolved fails the whole template instead of leaving the collider
    // without a material, and the error has to name the address.
    EXPECT_FALSE(content::AssetDecoder::decode(
        AssetKind::ObjectTemplate,
        R"({"name": "Ball", "components": [{"type": "BoxCollider2D", "sharedMaterial": "Physics/none"}]})", nullptr,
        ImageCaps{}, error, resolve));
    EXPECT_NE(error.find("Physics/none"), std::string::npos) << error;
}

TEST_F(Physics2DReaders, WrongShapesFailTheTemplateWithTheField) {
    struct Case {
        const char* component;
        const char* reason;
    };
    // The cases fail at different stages: a mass of 0 and a radius of -1 have the right shape but
    // are refused by their checks, the two-point polygon misses the least count of 3, and
    // "Nowhere" is a well-formed name that no object in the template bears.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType has no value Floating"},
             {R"({"type": "Rigidbody2D", "constraints": ["FreezeZ"]})", "constraints has no freeze \"FreezeZ\""},
             {R"({"type": "Rigidbody2D", "mass": 0})", "mass is not above 0"},
             {R"({"type": "BoxCollider2D", "size": [1]})", "size is not [x, y]"},
             {R"({"type": "CircleCollider2D", "radius": -1})", "radius is below 0"},
             {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "points is not a list of 3 to 8 points"},
             {R"({"type": "EdgeCollider2D", "points": [[0, 0], [1]]})", "points holds a point that is not [x, y]"},
             {R"({"type": "HingeJoint2D", "connectedBody": "Nowhere"})", "Nowhere"},
             {R"({"type": "HingeJoint2D", "limits": 3})", "limits is not [min, max]"},
             {R"({"type": "CircleCollider2D", "sharedMaterial": 4})", "sharedMaterial is not a content address"},
         }) {
        std::string error;
        // Each entry is the only component of an otherwise valid template, so a failure can come
        // from nothing else.
        auto t = load(std::string(R"({"name": "L", "components": [)") + c.component + "]}", error);
        EXPECT_FALSE(t) << c.component;
        // Looks for the reason as a part of the error, leaving the decoder free to add context
        // around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.component << ": " << error;
    }
}

} // namespace
} // namespace zq
