/*
 * Drives the viewer components with simulated touches and fixed 0.1 s frames, and checks their
 * public state, transforms and animator parameters. The ViewerTest cases build small scenes by
 * hand: a rotating drum of items, a model turned by dragging, a draggable box, a camera moved in
 * depth and two boss viewers. The ViewerScenesTest cases load the packaged scenes and check that
 * their references hold together. Touches are queued on the engine's TouchInput and take effect in
 * the next step, so each press, move or release is followed by one.
 */
#include "devtools/tools/camera_controller_boss.h"
#include "devtools/tools/cm_boss.h"
#include "devtools/tools/cm_boss_test1.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/mouse_pos_handle.h"
#include "devtools/tools/test_cylinder.h"
#include "devtools/tools/tests/packaged_dev_scenes.h"
#include "devtools/tools/viewer_dev_scenes.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/touch_input.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zq {
namespace {

// Timer expectations below are counted in these frames: 9 steps are 0.9 s, and a click of two
// steps costs 0.2 s.
constexpr float kDt = 0.1f;

// An animator whose controller has the viewers' parameters, as the viewer
// scenes' controllers do.
Animator& animatorOn(GameObject& go) {
    auto c = std::make_shared<AnimatorController>();
    using T = AnimatorControllerParameterType;
    // One table serves both boss viewers: CM_Boss uses CameraAni and Return, CM_Boss_test1 uses
    // Jump, CM_Boss1 and Reload. It is filled before the controller is handed to the animator.
    c->parameters = {{"CameraAni", T::Int}, {"Return", T::Bool}, {"Jump", T::Bool}, {"CM_Boss1", T::Bool},
                     {"Reload", T::Bool}};
    auto& a = go.addComponent<Animator>();
    a.setController(c);
    return a;
}

// A 1080 x 1920 screen and a perspective main camera 10 in front of the
// origin, looking along +z.
struct ViewerTest : ::testing::Test {
    Engine engine;
    LogCapture log;
    // Must stay declared after engine, because members are initialised in declaration order and
    // this one is taken from it.
    TouchInput& input = TouchInput::of(engine);
    Camera* cam = nullptr;

    void SetUp() override {
        GameObject& go = GameObject::create("Main Camera");
        go.setTag("MainCamera");
        go.transform().setPosition({0, 0, -10});
        cam = &go.addComponent<Camera>();
        cam->orthographic = false;
    }
    void step() { engine.step(kDt); }
    // The collider reaches 1 unit to each side of the position, so a press somewhat off the
    // projected centre still hits it.
    GameObject& box(const std::string& name, Vector3 at) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>().size = {2, 2, 2};
        return g;
    }
    // Projects the object's position with the current camera and drops the depth. Take it again
    // after the object or the camera has moved.
    Vector2 screenOf(const GameObject& g) {
        const Vector3 s = cam->WorldToScreenPoint(g.transform().position());
        return {s.x, s.y};
    }
    // Press and release each get their own frame, so one click lets 0.2 s pass. Tests that read a
    // timer after a click must count both frames.
    void click(Vector2 at) {
        input.Begin(0, at);
        step();
        input.End(0);
        step();
    }
};

// Follows the drum for almost a full turn and records each item that is moved from the front of
// the list to the back.
TEST_F(ViewerTest, TheDrumMovesTheLeadingItemOnToTheNextSlot) {
    GameObject& drum = GameObject::create("drum");
    // The items are made from this child, which the drum finds by its name, so it has to exist
    // before the first step.
    GameObject::create(TestCylinder::kTemplateName, &drum.transform());
    auto& c = drum.addComponent<TestCylinder>();
    step();
    // 360 degrees shared by the 30 slots gives 12 degrees a slot.
    EXPECT_EQ(c.unitAngle, 12);
    ASSERT_EQ(c.listLocalPos.size(), 30u);
    // Samples the start, the next slot, one near a quarter turn and the last one. Slot s lies at s
    // * 12 degrees on a circle of radius 150, with y from the cosine and z from the sine: slot 0
    // is at (150, 0) and slot 7, at 84 degrees, near (15.7, 149.2).
    for (int s : {0, 1, 7, 29}) {
        const float theta = static_cast<float>(s * 12) * std::numbers::pi_v<float> / 180;
        EXPECT_NEAR(c.listLocalPos[s].y, 150 * std::cos(theta), 1e-3) << s;
        EXPECT_NEAR(c.listLocalPos[s].z, 150 * std::sin(theta), 1e-3) << s;
    }
    ASSERT_EQ(c.listCachedItem.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Transform& t = c.listCachedItem[i]->transform();
        EXPECT_EQ(t.parent(), &drum.transform());
        EXPECT_NEAR(t.localPosition().z, c.listLocalPos[i].z, 1e-4) << i;
    }
    // endIndex is the slot of the last item in the list. With three items in slots 0 to 2 it
    // starts at 2, and the first jump goes to 3.
    EXPECT_EQ(c.endIndex, 2);
    // A whole turn at 0.1 degrees a frame: each item passing below z = -40
    // jumps to the next free slot, round to slot 0.
    std::vector<int> jumps;
    // 150 * sin(angle) passes -40 at about 15.5 degrees, which gives the first jump; the others
    // follow every 12 degrees. Jump 28 therefore falls near 340 degrees, inside the limit of 370
    // that 3700 frames allow. The limit only stops the loop when jumps fail to come.
    for (int frame = 0; frame < 3700 && jumps.size() < 28; ++frame) {
        GameObject* lead = c.listCachedItem.front().get();
        step();
        // A jump shows as the former front item now standing at the back. The second condition
        // matters when a list holds a single item, which is front and back at once.
        if (c.listCachedItem.back().get() == lead && c.listCachedItem.front().get() != lead) {
            jumps.push_back(c.endIndex);
            EXPECT_NEAR(lead->transform().localPosition().z, c.listLocalPos[c.endIndex].z, 1e-3);
        }
    }
    std::vector<int> want;
    // Slots 3 to 29 make 27 jumps, and the wrap to slot 0 is the 28th.
    for (int s = 3; s < 30; ++s) want.push_back(s);
    want.push_back(0);
    EXPECT_EQ(jumps, want);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(ViewerTest, TheDrumMakesNoMoreItemsThanSlots) {
    struct Case {
        int slots, items;
        bool withTemplate;
        std::size_t made;
    };
    // Two slots cap three requested items at two, no slots give none, and without a template none
    // can be made. Each case must warn once.
    for (const Case& k : {Case{2, 3, true, 2}, Case{0, 3, true, 0}, Case{30, 3, false, 0}}) {
        log.clear();
        GameObject& drum = GameObject::create("drum");
        if (k.withTemplate) GameObject::create(TestCylinder::kTemplateName, &drum.transform());
        auto& c = drum.addComponent<TestCylinder>();
        // Set before the first step, since that is when the component lays out its slots and makes
        // its items.
        c.clipCount = k.slots;
        c.cachedItemCount = k.items;
        // Three frames rather than one, so that a warning repeated every frame would be counted.
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(c.listCachedItem.size(), k.made) << k.slots;
        EXPECT_EQ(log.count(LogLevel::Warning), 1u) << k.slots;
        // The step after destroy lets the old drum go before the next round makes another of the
        // same name.
        destroy(drum);
        step();
    }
}

// The spin after a release is counted in frames: its angle starts at the drag's 100 and loses 3 a
// frame.
TEST_F(ViewerTest, AReleasedDragKeepsTheModelSpinningUntilItsAngleIsUsedUp) {
    auto& h = GameObject::create("model").addComponent<HumanRotate>();
    input.Begin(0, {100, 500});
    step();
    for (int i = 1; i <= 4; ++i) {
        // Four moves of 25 pixels add up to 100 pixels, and the model turns one degree for each.
        input.Move(0, {100 + 25.f * static_cast<float>(i), 500});
        step();
    }
    // 100 degrees about the world's down axis for a drag to the right.
    const Vector3 f = h.transform().rotation() * Vector3::forward();
    const Vector3 want = Quaternion::angleAxis(100, {0, -1, 0}) * Vector3::forward();
    EXPECT_NEAR(f.x, want.x, 1e-4);
    EXPECT_NEAR(f.z, want.z, 1e-4);
    input.End(0);
    step();
    EXPECT_TRUE(h.isSlide);
    EXPECT_FLOAT_EQ(h.finalOffet.x, 100);
    // The release frame already takes off the first 3, so 100 reads 97 here.
    EXPECT_FLOAT_EQ(h.angle, 97) << "the release frame spins and slows once";
    int frames = 0;
    // 97 / 3 is a little over 32, so the 33rd frame finds 1 degree left and ends at 0 rather than
    // at -2. That last frame must still turn the model. The bound of 100 keeps a spin that never
    // ends from hanging the test.
    while (h.angle > 0 && frames < 100) {
        const Quaternion before = h.transform().rotation();
        step();
        ++frames;
        EXPECT_FALSE(math::approx(before, h.transform().rotation(), 1e-9f)) << frames;
    }
    EXPECT_EQ(frames, 33);
    EXPECT_FLOAT_EQ(h.angle, 0);
    const Quaternion stopped = h.transform().rotation();
    step();
    EXPECT_TRUE(math::approx(stopped, h.transform().rotation(), 1e-7f));
}

TEST_F(ViewerTest, AVerticalDragTurnsNothing) {
    auto& h = GameObject::create("model").addComponent<HumanRotate>();
    input.Begin(0, {100, 500});
    step();
    // Only y changes, so the horizontal offset is 0. Neither the drag nor the frames after the
    // release may turn the model, and a zero offset must not put NaN into its rotation.
    input.Move(0, {100, 700});
    step();
    input.End(0);
    step();
    step();
    const Quaternion q = h.transform().rotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    EXPECT_TRUE(math::approx(q, Quaternion::identity(), 1e-7f));
}

TEST_F(ViewerTest, ADraggedBoxKeepsWhereItWasTakenHold) {
    GameObject& b = box("crate", {0, 0, 0});
    auto& handle = GameObject::create("handle").addComponent<MousePosHandle>();
    step();
    // The crate's centre projects to the screen's middle, (540, 960), so this press holds it 20
    // right of and 30 above that centre. The offset must last through the drag: with the pointer
    // at (700, 1200) the centre belongs at (680, 1170).
    input.Begin(0, {560, 990});
    step();
    ASSERT_TRUE(handle.isPicking);
    EXPECT_EQ(handle.dragged.get(), &b);
    input.Move(0, {700, 1200});
    step();
    Vector2 s = screenOf(b);
    EXPECT_NEAR(s.x, 700 - 20, 1e-2);
    EXPECT_NEAR(s.y, 1200 - 30, 1e-2);
    EXPECT_NEAR(b.transform().position().z, 0, 1e-4) << "at its own depth";
    input.End(0);
    step();
    EXPECT_FALSE(handle.isPicking);
    // Releasing must clear the reference as well as the flag, or the next drag could move the old
    // box.
    EXPECT_FALSE(handle.dragged);
    // Let go: a press on empty space picks nothing and moves nothing.
    const Vector3 at = b.transform().position();
    input.Begin(0, {50, 50});
    step();
    // The pointer travels far across the screen with nothing held. A box still attached would
    // follow it.
    input.Move(0, {900, 900});
    step();
    EXPECT_FALSE(handle.isPicking);
    EXPECT_NEAR(b.transform().position().x, at.x, 1e-6);
}

TEST_F(ViewerTest, TheBossCameraKeepsItsDepthWithinItsRange) {
    // Starts off the axis so the press can be seen to set x to 0, while y stays at 2 throughout.
    cam->transform().setPosition({3, 2, 0});
    auto& c = cam->gameObject().addComponent<CameraController_Boss>();
    step();
    input.Begin(0, {500, 500});
    step();
    EXPECT_NEAR(cam->transform().position().x, 0, 1e-6);
    // Each frame moves the depth by a hundredth of the pointer's distance from the press at y 500,
    // downward when the pointer is above it. From 0, 1500 gives -10; another -10 is held at -15.7.
    // Then -2000 would add 25 and is held at 6, and 600 takes off 1, leaving 5.
    struct Row {
        float mouseY, depth;
    };
    // Measured from the press: a held offset keeps moving the camera.
    for (const Row& r : {Row{1500, -10}, Row{1500, -15.7f}, Row{1500, -15.7f}, Row{-2000, 6}, Row{600, 5}}) {
        input.Move(0, {500, r.mouseY});
        step();
        EXPECT_NEAR(cam->transform().position().z, r.depth, 1e-4) << r.mouseY;
        EXPECT_NEAR(cam->transform().position().y, 2, 1e-6);
    }
    input.End(0);
    step();
    // Read after the release frame and again one frame later, to show that the movement ends with
    // the touch.
    const float z = cam->transform().position().z;
    step();
    EXPECT_FLOAT_EQ(cam->transform().position().z, z);
    EXPECT_FLOAT_EQ(c.minPos, -15.7f);
}

TEST_F(ViewerTest, ABossClickStartsItsCameraAndReturnClearsAfterASecond) {
    // Two bosses stand side by side, so a result of 3 shows that the one under the pointer was
    // chosen.
    GameObject& boss = box("boss 03", {0, 0, 0});
    box("boss 05", {4, 0, 0});
    auto& animator = animatorOn(cam->gameObject());
    GameObject& ui = GameObject::create("Return");
    auto& button = ui.addComponent<Button>();
    auto& viewer = GameObject::create("viewer").addComponent<CM_Boss>();
    viewer.CamAnimator = animator;
    viewer.returnbtn = button;
    step();
    click(screenOf(boss));
    EXPECT_EQ(viewer.CameraAni, 3);
    EXPECT_EQ(animator.GetInteger(CM_Boss::kCameraAni), 3);
    // The button's event is raised directly, which leaves out the screen. Return goes on and the
    // camera number falls back to 0 in the same call, with no step between.
    button.onClick.Invoke();
    EXPECT_TRUE(viewer.Return);
    EXPECT_TRUE(animator.GetBool(CM_Boss::kReturn));
    EXPECT_EQ(animator.GetInteger(CM_Boss::kCameraAni), 0);
    // Nine frames end just short of the one-second timer and two more pass it, so rounding at
    // exactly 1.0 s cannot decide the outcome.
    for (int i = 0; i < 9; ++i) step();
    EXPECT_TRUE(viewer.Return) << "0.9 s";
    step();
    step();
    EXPECT_FALSE(viewer.Return) << "1.1 s";
    EXPECT_FALSE(animator.GetBool(CM_Boss::kReturn));
    EXPECT_FALSE(viewer.isinput);
    // A press beside every boss changes nothing.
    click({30, 30});
    EXPECT_EQ(viewer.CameraAni, 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

// Three actions in a row, click, return and click, would each reach for the animator. Only one
// warning is allowed for all of them, and the viewer's own number must still follow the last
// click.
TEST_F(ViewerTest, ABossViewerWithoutItsAnimatorWarnsOnce) {
    GameObject& boss = box("boss 01", {0, 0, 0});
    auto& viewer = GameObject::create("viewer").addComponent<CM_Boss>();
    step();
    click(screenOf(boss));
    viewer.ReturnMain();
    click(screenOf(boss));
    EXPECT_EQ(viewer.CameraAni, 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST_F(ViewerTest, TheLegDuringAJumpClearsReloadAndStartsNothing) {
    GameObject& boss = box("boss", {0, 0, 0});
    // This viewer is given its targets by tag: the object is simply named "boss" and the tag says
    // which one it is.
    boss.setTag("boss 01");
    GameObject& leg = box("leg", {4, 0, 0});
    leg.setTag("Leg");
    auto& before = animatorOn(GameObject::create("before"));
    auto& after = animatorOn(GameObject::create("after"));
    auto& viewer = GameObject::create("viewer").addComponent<CM_Boss_test1>();
    viewer.bianshenqian = before;
    viewer.bianshenhou = after;
    step();
    click(screenOf(boss));
    EXPECT_TRUE(viewer.isjump);
    EXPECT_TRUE(before.GetBool("Jump"));
    EXPECT_TRUE(after.GetBool("CM_Boss1"));
    const float left = viewer.m_time;
    // The jump runs 1.2 s and its press frame already counts, so the two frames of the click leave
    // 1.0 s.
    EXPECT_NEAR(left, 1.2f - 2 * kDt, 1e-5);
    click(screenOf(leg));
    EXPECT_FALSE(viewer.isreload);
    EXPECT_FALSE(before.GetBool("Reload"));
    EXPECT_TRUE(viewer.isjump);
    // The leg's click costs its own two frames and nothing else, leaving 0.8 s. A timer restarted
    // for the reload would read far higher.
    EXPECT_NEAR(viewer.m_time, left - 2 * kDt, 1e-5) << "no new timer";
    // Eight frames use up the remaining 0.8 s. The timer must then read 0, without a small
    // remainder left over from the float steps.
    for (int i = 0; i < 8; ++i) step();
    EXPECT_FALSE(viewer.isjump);
    EXPECT_FLOAT_EQ(viewer.m_time, 0);
    EXPECT_FALSE(before.GetBool("Jump"));
    // The leg alone reloads for 2.7 s; the boss then only clears its jump.
    click(screenOf(leg));
    EXPECT_TRUE(viewer.isreload);
    EXPECT_TRUE(before.GetBool("Reload"));
    EXPECT_TRUE(after.GetBool("Reload"));
    click(screenOf(boss));
    EXPECT_FALSE(viewer.isjump);
    EXPECT_TRUE(viewer.isreload);
    // The reload's 2.7 s has lost two frames to each click and stands at 2.3 s. Clicking the boss
    // must not have reset it to the jump's 1.2 s.
    EXPECT_NEAR(viewer.m_time, 2.7f - 4 * kDt, 1e-4);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

// Runs both boss viewers from the packaged scene, where they sit on the same object and see the
// same touches.
TEST(ViewerScenesTest, TheBossViewerStartsTheThirdBossesCameraOnAClick) {
    Engine engine;
    LogCapture log;
    test::registerPackagedDevScenes(engine);
    engine.scenes().loadScene(ViewerDevScenes::kBoss);
    engine.step(0.1);
    auto* viewer = GameObject::find("BossViewer")->getComponent<CM_Boss>();
    ASSERT_NE(viewer, nullptr);
    // The packaged scene's references and controllers are all in place.
    GameObject* ret = GameObject::find("Hud/Return");
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(viewer->returnbtn.get(), ret->getComponent<Button>());
    EXPECT_EQ(viewer->CamAnimator.get(), Camera::main()->gameObject().getComponent<Animator>());
    auto* test1 = GameObject::find("BossViewer")->getComponent<CM_Boss_test1>();
    ASSERT_TRUE(test1->bianshenqian && test1->bianshenhou);
    // The two references must lead to different animators. A scene that wired both to one would
    // pass the presence check above.
    EXPECT_NE(test1->bianshenqian.get(), test1->bianshenhou.get());
    for (Animator* a : {viewer->CamAnimator.get(), test1->bianshenqian.get(), test1->bianshenhou.get()})
        ASSERT_TRUE(a->runtimeAnimatorController()) << a->gameObject().name();
    EXPECT_NE(GameObject::find("EventSystem"), nullptr);
    EXPECT_EQ(GameObject::find("boss 01/Leg")->transform().position(), Vector3(-6, -2.5f, 0));
    const Vector3 s = Camera::main()->WorldToScreenPoint(GameObject::find("boss 03")->transform().position());
    TouchInput& input = TouchInput::of(engine);
    // The viewer answers the press itself, so the result is read before the release.
    input.Begin(0, {s.x, s.y});
    engine.step(0.1);
    EXPECT_EQ(viewer->CameraAni, 3);
    EXPECT_EQ(viewer->CamAnimator->GetInteger(CM_Boss::kCameraAni), 3);
    // The release needs its own frame, so that the following Begin counts as a new press.
    input.End(0);
    engine.step(0.1);
    // The leg of the first boss reloads it.
    const Vector3 leg = Camera::main()->WorldToScreenPoint(GameObject::find("boss 01/Leg")->transform().position());
    input.Begin(0, {leg.x, leg.y});
    engine.step(0.1);
    EXPECT_TRUE(test1->isreload);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST(ViewerScenesTest, TheModelViewerTurnsItsDrum) {
    Engine engine;
    LogCapture log;
    test::registerPackagedDevScenes(engine);
    engine.scenes().loadScene(ViewerDevScenes::kModel);
    engine.step(0.1);
    engine.step(0.1);
    auto* drum = GameObject::find("Drum")->getComponent<TestCylinder>();
    EXPECT_EQ(drum->listCachedItem.size(), 3u);
    // Two frames at -0.1 degrees each. The first frame after loading already turns the drum.
    EXPECT_FLOAT_EQ(drum->tempVec.x, -0.2f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace zq
