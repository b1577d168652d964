#include "devtools/tools/camera_operator.h"

#include "devtools/tools/demo_generator.h"
#include "devtools/tools/dev_input_script.h"
#include "devtools/tools/tests/packaged_dev_scenes.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/gui/touch_input.h"
#include "platform/render/camera.h"
#include "platform/ui/tests/pointer_block.h"

#include <gtest/gtest.h>

namespace zq::EasyGPUInstancing {
namespace {

using Op = CameraOperator::OperationType;
constexpr float kDt = 0.1f;

// A 1080 x 1920 screen, a perspective main camera 10 above the origin
// looking straight down, and an operator kept between 5 and 20 away.
struct CameraOperatorTest : ::testing::Test {
    Engine engine;
    LogCapture log;
    TouchInput& input = TouchInput::of(engine);
    Camera* cam = nullptr;
    CameraOperator* op = nullptr;

    void SetUp() override {
        GameObject& go = GameObject::create("Main Camera");
        go.setTag("MainCamera");
        go.transform().setPosition({0, 10, 0});
        go.transform().setEulerAngles({90, 0, 0});
        cam = &go.addComponent<Camera>();
        cam->orthographic = false;
        op = &GameObject::create("operator").addComponent<CameraOperator>();
        op->distanceRange = {5, 20};
        step();
    }
    void step() { engine.step(kDt); }
    Vector3 ground(float x, float y) { return *CameraOperator::RayCastPlane.Cast(*cam, x, y); }
    // A UI image over the lower left 100 x 100 pixels.
    void hud() {
        uitest::pointerBlock({100, 100});
        step();
    }
};

TEST_F(CameraOperatorTest, StartsIdleAtTheLongestDistance) {
    EXPECT_EQ(op->currentOperation, Op::None);
    EXPECT_FLOAT_EQ(op->currentDistance, 20);
    EXPECT_EQ(op->MainCamera(), cam);
    // Nothing touched: no target and the camera stays where it is.
    EXPECT_EQ(op->cameraTarget(), nullptr);
    EXPECT_FLOAT_EQ(cam->transform().position().y, 10);
}

TEST_F(CameraOperatorTest, WithoutACameraOneErrorUntilOneIsSet) {
    destroy(cam->gameObject());
    step();
    log.clear();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{CameraOperator::kNoCamera});
    GameObject& other = GameObject::create("Other Camera");
    op->mainCamera = &other.addComponent<Camera>();
    step();
    destroy(other);
    step();
    step();
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

TEST_F(CameraOperatorTest, SmallMovesAddUpThenPanByTheirSum) {
    const Vector3 from = ground(540, 960);
    input.Begin(0, {540, 960});
    step();
    EXPECT_EQ(op->currentOperation, Op::Move);
    // 20 pixels are about 0.12 on the ground: below the threshold.
    input.Move(0, {560, 960});
    step();
    EXPECT_EQ(op->currentOperation, Op::None);
    EXPECT_EQ(op->cameraTarget(), nullptr);
    const Vector3 to = ground(580, 960);
    input.Move(0, {580, 960});
    step();
    EXPECT_EQ(op->currentOperation, Op::Move);
    ASSERT_NE(op->cameraTarget(), nullptr);
    // The target was made at the origin, under the camera's view, and moved back by the sum.
    const Vector3 at = op->cameraTarget()->transform().position();
    EXPECT_NEAR(at.x, -(to.x - from.x), 1e-4);
    EXPECT_NEAR(at.z, -(to.z - from.z), 1e-4);
    EXPECT_NEAR(at.y, 0, 1e-5);
    EXPECT_NEAR(op->lastTouchedPosition.x, to.x, 1e-4);
    input.End(0);
    step();
    EXPECT_EQ(op->currentOperation, Op::None);
}

TEST_F(CameraOperatorTest, ADragThatStartsOnTheUiDoesNotPan) {
    hud();
    input.Begin(0, {50, 50});
    step();
    EXPECT_EQ(op->currentOperation, Op::Invalid);
    for (float x : {300.f, 600.f, 900.f}) {
        input.Move(0, {x, 900});
        step();
    }
    EXPECT_EQ(op->currentOperation, Op::Invalid);
    EXPECT_EQ(op->cameraTarget(), nullptr);
    input.End(0);
    step();
    step();
    EXPECT_EQ(op->currentOperation, Op::None);
    // The next drag off the UI pans.
    input.Begin(0, {540, 960});
    step();
    input.Move(0, {540, 1200});
    step();
    EXPECT_NE(op->cameraTarget(), nullptr);
}

TEST_F(CameraOperatorTest, SpreadingZoomsInWithinTheRangeAndOneFingerWaits) {
    input.Begin(0, {440, 960});
    input.Begin(1, {640, 960});
    step();
    EXPECT_EQ(op->currentOperation, Op::Scale);
    EXPECT_FLOAT_EQ(op->lastTouchDistance, 200);
    // 100 more pixels a frame take 100 x 0.1 off the distance.
    const float want[] = {10, 5, 5};
    for (int i = 0; i < 3; ++i) {
        input.Move(1, {640 + 100.f * static_cast<float>(i + 1), 960});
        step();
        EXPECT_FLOAT_EQ(op->currentDistance, want[i]) << i;
    }
    // Pinching back 200 pixels zooms out by 20, held at the longest distance.
    input.Move(1, {740, 960});
    step();
    EXPECT_FLOAT_EQ(op->currentDistance, 20);
    // With one finger lifted the other one does not pan until both are up.
    input.End(1);
    step();
    input.Move(0, {100, 300});
    step();
    EXPECT_EQ(op->currentOperation, Op::Scale);
    EXPECT_EQ(op->cameraTarget(), nullptr);
    input.End(0);
    step();
    step();
    EXPECT_EQ(op->currentOperation, Op::None);
    EXPECT_FLOAT_EQ(op->lastTouchDistance, 0);
}

TEST_F(CameraOperatorTest, TheCameraGoesHalfWayToItsPlaceEachFrame) {
    GameObject& target = op->CameraTarget();
    EXPECT_EQ(target.name(), CameraOperator::kTargetName);
    EXPECT_NEAR(target.transform().position().x, 0, 1e-4);
    // Looking down, 20 from a target at the origin is 20 up.
    for (float y : {15.f, 17.5f, 18.75f}) {
        step();
        EXPECT_NEAR(cam->transform().position().y, y, 1e-4);
    }
    op->OnGroundTargetMove(2, 0, -4);
    EXPECT_NEAR(target.transform().position().x, -2, 1e-5);
    EXPECT_NEAR(target.transform().position().z, 4, 1e-5);
    destroy(op->gameObject());
    step();
    EXPECT_EQ(GameObject::find(CameraOperator::kTargetName), nullptr);
}

TEST_F(CameraOperatorTest, ALookPastTheGroundPutsTheTargetBelowTheCamera) {
    cam->transform().setPosition({3, 10, -2});
    cam->transform().setEulerAngles({-30, 0, 0});
    EXPECT_FALSE(op->CastPosition(540, 960));
    const Vector3 at = op->CameraTarget().transform().position();
    EXPECT_NEAR(at.x, 3, 1e-5);
    EXPECT_NEAR(at.y, 0, 1e-5);
    EXPECT_NEAR(at.z, -2, 1e-5);
    // A finger whose ray misses the ground changes nothing.
    input.Begin(0, {540, 960});
    step();
    EXPECT_EQ(op->currentOperation, Op::None);
}

TEST_F(CameraOperatorTest, TheMouseZoomsWithAltAndTheWheel) {
    input.Scroll(2);
    op->MouseOperation();
    EXPECT_FLOAT_EQ(op->currentDistance, 20) << "no Alt";
    input.SetKey(KeyCode::LeftAlt, true);
    op->MouseOperation();
    EXPECT_FLOAT_EQ(op->currentDistance, 20 - 2 * 10 * kDt);
    // The press over the UI makes the drag invalid, and the release ends it.
    hud();
    input.Begin(0, {50, 50});
    op->MouseOperation();
    EXPECT_EQ(op->currentOperation, Op::Invalid);
    input.End(0);
    op->MouseOperation();
    EXPECT_EQ(op->currentOperation, Op::None);
}

TEST_F(CameraOperatorTest, TheTargetIsARedSphereInTheSceneView) {
    op->CameraTarget();
    const auto& shapes = DebugDraw::of(engine).drawGizmos();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, DebugDraw::ShapeKind::Sphere);
    EXPECT_FLOAT_EQ(shapes[0].size.x, 1);
    EXPECT_EQ(shapes[0].color, (Color{1, 0, 0, 1}));
}

TEST(InstancingDemoTest, AScriptedDragPansAndASpreadZoomsIn) {
    Engine engine;
    test::registerPackagedDevScenes(engine);
    engine.scenes().loadScene("instancing_demo");
    engine.step(0.1);
    auto* op = GameObject::find("CameraOperator")->getComponent<CameraOperator>();
    auto* gen = GameObject::find("DemoGenerator")->getComponent<DemoGenerator>();
    ASSERT_TRUE(op && gen);
    // The generator names the scene's own templates, another root of the scene.
    ASSERT_EQ(gen->templates.size(), 2u);
    ASSERT_TRUE(gen->templates[0]);
    EXPECT_EQ(gen->templates[0].get(), &GameObject::find("Templates")->transform().getChild(0).gameObject());
    EXPECT_EQ(gen->templates[1]->scene(), gen->gameObject().scene());
    EXPECT_FLOAT_EQ(op->currentDistance, 60);
    EXPECT_EQ(DebugDraw::of(engine).lines().size(), 4u);
    gen->generateCount = 3;
    gen->Generate();
    EXPECT_EQ(gen->generated.size(), 3u);

    std::string error;
    auto script = DevInputScript::Parse("2 drag 540 960 540 600\n12 spread 300\n", error);
    ASSERT_TRUE(script) << error;
    script->attach(engine);
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    ASSERT_NE(op->cameraTarget(), nullptr);
    // The finger drags the ground up the screen, so the view goes back (-z)
    // from the target's start where the camera looked, at the origin.
    EXPECT_LT(op->cameraTarget()->transform().position().z, -1);
    EXPECT_NEAR(op->cameraTarget()->transform().position().x, 0, 1e-3);
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    EXPECT_FLOAT_EQ(op->currentDistance, 60 - 300 * 0.1f);
    script->detach();
}

} // namespace
} // namespace zq::EasyGPUInstancing
