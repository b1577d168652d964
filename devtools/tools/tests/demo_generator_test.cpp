/*
 * The tests run DemoGenerator in a real engine and check the copies it makes, how it removes them,
 * and the outline it draws of the ground the camera sees. SetUp gives each test a generator with
 * two templates and a range of 10 by 4. The copy tests change the generator's public fields, call
 * it directly and read its generated list. The camera tests add a camera looking straight down, so
 * the expected ground points follow from symmetry about the origin. CameraHelper's own cast from
 * screen to ground is checked against the same camera.
 */
#include "devtools/tools/camera_helper.h"
#include "devtools/tools/demo_generator.h"

#include "devtools/tools/tests/seeded_engine.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zq {
namespace {

using test::seeded;

// Members are destroyed in reverse order, so the two template pointers are released while the
// engine still exists. Keep the engine declared first.
struct DemoGeneratorTest : ::testing::Test {
    Engine engine{seeded(99)};
    LogCapture log;
    DemoGenerator* gen = nullptr;
    std::shared_ptr<GameObject> knight = GameObject::createTemplate("knight");
    std::shared_ptr<GameObject> archer = GameObject::createTemplate("archer");

    void SetUp() override {
        gen = &GameObject::create("generator").addComponent<DemoGenerator>();
        // The spread is centred on the generator, so 10 by 4 allows local positions from -5 to 5
        // in x and from -2 to 2 in z.
        gen->range = {10, 4};
        gen->templates = {Ref<GameObject>(*knight), Ref<GameObject>(*archer)};
    }
    // A perspective camera 10 above the origin, looking straight down.
    Camera& downCamera() {
        GameObject& go = GameObject::create("Main Camera");
        go.setTag("MainCamera");
        go.transform().setPosition({0, 10, 0});
        go.transform().setEulerAngles({90, 0, 0});
        auto& cam = go.addComponent<Camera>();
        cam.orthographic = false;
        return cam;
    }
};

TEST_F(DemoGeneratorTest, GenerateCopiesTemplatesWithinHalfTheRange) {
    // With one template switched off, the activeSelf check below shows that a copy is switched on
    // whatever the state of its source.
    knight->setActive(false);
    gen->generateCount = 3;
    gen->Generate();
    ASSERT_EQ(gen->generated.size(), 3u);
    for (auto& g : gen->generated) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->transform().parent(), &gen->transform());
        EXPECT_TRUE(g->name() == "knight(Clone)" || g->name() == "archer(Clone)") << g->name();
        EXPECT_TRUE(g->activeSelf());
        Vector3 p = g->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 5.0f);
        EXPECT_LE(std::fabs(p.z), 2.0f);
        EXPECT_EQ(p.y, 0);
    }
    // Both templates turn up over enough copies.
    gen->generateCount = 40;
    gen->Generate();
    std::set<std::string> names;
    for (auto& g : gen->generated) names.insert(g->name());
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(DemoGeneratorTest, WithoutTemplatesNothingIsMadeAndOneWarning) {
    gen->templates.clear();
    gen->generateCount = 5;
    gen->Generate();
    EXPECT_TRUE(gen->generated.empty());
    EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{DemoGenerator::kNoTemplates});
    EXPECT_EQ(gen->transform().childCount(), 0u);
}

TEST_F(DemoGeneratorTest, RemovalsIgnoreWhatIsNotThere) {
    gen->Remove();
    gen->RemoveLast();
    // On an empty list index 0 is as much out of range as -1, and both must leave the list alone.
    gen->RemoveInstance(-1);
    gen->RemoveInstance(0);
    EXPECT_TRUE(gen->generated.empty());

    gen->generateCount = 4;
    gen->Generate();
    // These raw pointers serve only for comparing addresses. The objects are removed further down,
    // so the pointers must not be followed after that.
    GameObject* second = gen->generated[1].get();
    GameObject* last = gen->generated[3].get();
    gen->RemoveInstance(-1);
    // Four copies have the indices 0 to 3, so 4 is the first index past the end.
    gen->RemoveInstance(4);
    EXPECT_EQ(gen->generated.size(), 4u);
    gen->RemoveInstance(1);
    ASSERT_EQ(gen->generated.size(), 3u);
    for (auto& g : gen->generated) EXPECT_NE(g.get(), second);
    // Removing index 1 left the first, third and fourth copies, so the last one is still the
    // object saved in last.
    gen->RemoveLast();
    ASSERT_EQ(gen->generated.size(), 2u);
    for (auto& g : gen->generated) EXPECT_NE(g.get(), last);
    // The list shrinks at once, but the children are counted only after a frame has run, when the
    // removed objects have left their parent.
    engine.step(0.1);
    EXPECT_EQ(gen->transform().childCount(), 2u);
    // More removals asked for than copies: it stops when none are left.
    gen->removeCount = 5;
    gen->Remove();
    EXPECT_TRUE(gen->generated.empty());
    engine.step(0.1);
    EXPECT_EQ(gen->transform().childCount(), 0u);
}

TEST_F(DemoGeneratorTest, ScreenCornersLandOnTheGround) {
    // Without a camera there is no view to cast from, so the result is empty and not a set of zero
    // points.
    EXPECT_FALSE(DemoGenerator::GroundCorners());
    Camera& cam = downCamera();
    // Passing null clears the chosen camera, and the next line expects the tagged one to be found
    // in its place.
    DemoGenerator::SetMainCamera(nullptr);
    ASSERT_EQ(DemoGenerator::MainCamera(), &cam);
    auto corners = DemoGenerator::GroundCorners();
    ASSERT_TRUE(corners);
    for (const Vector3& p : *corners) EXPECT_NEAR(p.y, 0, 1e-4);
    // (0, 0) and (w, h) sit on opposite sides of the centre.
    EXPECT_NEAR((*corners)[0].x, -(*corners)[2].x, 1e-3);
    EXPECT_NEAR((*corners)[0].z, -(*corners)[2].z, 1e-3);
    EXPECT_NE((*corners)[0].x, (*corners)[3].x);
    // On a 1080 by 1920 screen this is the middle pixel. Its ray runs straight down from (0, 10,
    // 0) and meets the ground at the origin.
    auto centre = DemoGenerator::CastPosition(540, 960);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0, 1e-4);
    EXPECT_NEAR(centre->z, 0, 1e-4);

    auto& helper = cam.gameObject().addComponent<EasyGPUInstancing::CameraHelper>();
    EXPECT_EQ(helper.camera(), &cam);
    auto p = EasyGPUInstancing::CameraHelper::CastPosition(cam, 540, 960);
    ASSERT_TRUE(p);
    // The helper's point lies at height 0.01, unlike the generator's corners, which lie at 0.
    EXPECT_NEAR(p->y, 0.01f, 1e-5);
    // Looking up, the ground is behind the camera: no point.
    cam.transform().setEulerAngles({-90, 0, 0});
    EXPECT_FALSE(EasyGPUInstancing::CameraHelper::CastPosition(cam, 540, 960));
}

TEST_F(DemoGeneratorTest, EachFrameFourYellowLinesOutlineTheSeenGround) {
    engine.step(0.1);
    EXPECT_TRUE(DebugDraw::of(engine).lines().empty()) << "no camera, no lines";
    downCamera();
    DemoGenerator::SetMainCamera(nullptr);
    // The second frame must again show four lines, not eight, so lines from the frame before may
    // not pile up.
    for (int frame = 0; frame < 2; ++frame) {
        engine.step(0.1);
        const auto corners = DemoGenerator::GroundCorners();
        ASSERT_TRUE(corners);
        const auto& lines = DebugDraw::of(engine).lines();
        ASSERT_EQ(lines.size(), 4u) << "frame " << frame;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].color, DemoGenerator::kLineColor);
            EXPECT_EQ(lines[i].from, (*corners)[i]);
            // The remainder closes the outline: for i = 3, (3 + 1) % 4 is 0, so the last line runs
            // back to the first corner.
            EXPECT_EQ(lines[i].to, (*corners)[(i + 1) % 4]);
        }
    }
    const auto& shapes = DebugDraw::of(engine).drawGizmos();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, DebugDraw::ShapeKind::WireCube);
    // The two numbers of the range become the x and z sizes of the box, which has no height.
    EXPECT_EQ(shapes[0].size, (Vector3{10, 0, 4}));
    EXPECT_EQ(shapes[0].color, (Color{1, 1, 1, 1}));
}

} // namespace
} // namespace zq
