/*
 * Checks camera shakes by stepping the engine in small fixed steps and reading the camera's pose,
 * the shared count and the components present. Records come from the table loaded by the fixture,
 * and Shake turns a record into one component per list entry, while Begin makes a single component
 * directly. The count, the pause state and the random source are shared between shakes, so tests
 * that shake repeatedly stop the earlier shake and step a frame before going on.
 */
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "world/camera/testing/camera_shake_table.h"
#include "world/camera/zq_camera_shake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq {
namespace {

using test::loadShakeTable;

// Scene with the battle camera at the origin. The seed is fixed and singletons and config are
// dropped before and after, so that a test does not depend on the one before it.
struct CameraShakeTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    GameObject* cam = nullptr;

    CameraShakeTest() {
        resetSingletons();
        ZqCfgMgr::Destroy();
        engine.random().reseed(7);
        // Records by their role in the tests: 1 is a plain position shake, 2 has two positions and
        // a rotation, 4 differs from 1 in its type, 5 waits half a second, 6 lasts long enough to
        // stay running, and 7 has no parts.
        loadShakeTable({
            {1, 1, {{0, 1, 0.05f, {0.5f, 0.5f, 0.5f}}}, {}},
            {2, 1, {{0, 1, 0.05f, {1, 1, 1}}, {0.2f, 0.5f, 0.05f, {1, 1, 1}}}, {{0, 1, 0.05f, {5, 5, 5}}}},
            {4, 4, {{0, 1, 0.05f, {0.5f, 0.5f, 0.5f}}}, {}},
            {5, 1, {{0.5f, 1, 0.05f, {1, 1, 1}}}, {}},
            {6, 1, {{0, 2, 0.1f, {1, 1, 1}}}, {}},
            {7, 1, {}, {}},
        });
        cam = &test::makeBattleCameraRig();
        cam->transform().setLocalPosition({0, 0, 0});
    }
    ~CameraShakeTest() override {
        ZqCfgMgr::Destroy();
        resetSingletons();
    }
    // Leaves out components already marked destroyed, which may still be listed on the object.
    std::size_t shakes() const {
        std::size_t n = 0;
        for (auto* c : cam->getComponents<ZqCameraShake>())
            if (!c->destroyed()) ++n;
        return n;
    }
    // The default step of 0.02 s makes 50 frames one second.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

TEST_F(CameraShakeTest, TypeRunningAndHighlightDecideWhetherARecordStarts) {
    struct Case {
        int id;
        bool running;
        bool highlight;
        std::size_t started;
    };
    // Type 1 starts only when nothing is running, whatever the highlight flag says. Type 4 starts
    // only with the flag set, running or not.
    const Case cases[] = {
        {1, false, false, 1}, {1, false, true, 1}, {1, true, false, 0}, {1, true, true, 0},
        {4, false, false, 0}, {4, false, true, 1}, {4, true, false, 0}, {4, true, true, 1},
    };
    for (const Case& c : cases) {
        // Clears the shakes of the case before; the frame lets the stopped components go, so that
        // before counts only this case's running shake.
        ZqCameraShake::StopShake(&cam->transform());
        frames(1);
        if (c.running) ZqCameraShake::Shake(nullptr, 6, false);
        std::size_t before = shakes();
        ZqCameraShake::Shake(nullptr, c.id, c.highlight);
        EXPECT_EQ(shakes() - before, c.started)
            << "record type " << c.id << " running " << c.running << " highlight " << c.highlight;
    }
}

TEST_F(CameraShakeTest, NoCameraUnknownIdOrEmptyListsStartNothing) {
    // Without the battle camera, a shake given no transform finds nothing to move.
    destroyImmediate(*cam);
    ZqCameraShake::Shake(nullptr, 1, false);
    EXPECT_FALSE(ZqCameraShake::isShaking());
    EXPECT_EQ(ZqCameraShake::shakeRef(), 0);
    GameObject& other = GameObject::create("other");
    // 99 is not in the table and 7 has empty lists; neither may leave a component or a count
    // behind.
    ZqCameraShake::Shake(&other.transform(), 99, false);
    ZqCameraShake::Shake(&other.transform(), 7, false);
    EXPECT_FALSE(ZqCameraShake::isShaking());
    EXPECT_TRUE(other.getComponents<ZqCameraShake>().empty());
}

TEST_F(CameraShakeTest, TwoPositionsAndOneRotationCountThreeUntilTheLastEnds) {
    ZqCameraShake::Shake(nullptr, 2, false);
    EXPECT_EQ(ZqCameraShake::shakeRef(), 3);
    EXPECT_TRUE(ZqCameraShake::isShaking());
    auto list = cam->getComponents<ZqCameraShake>();
    // Positions come before rotations: type 1 marks a position component and type 2 a rotation
    // component.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->shakeType(), 1);
    EXPECT_EQ(list[1]->shakeType(), 1);
    EXPECT_EQ(list[2]->shakeType(), 2);
    EXPECT_EQ(list[0]->shakeName, "2");
    frames(40); // 0.8 s: the short one (0.2 + 0.5) is over
    EXPECT_EQ(ZqCameraShake::shakeRef(), 2);
    EXPECT_TRUE(ZqCameraShake::isShaking());
    // Now 55 frames or 1.1 s have passed, beyond the one second of the remaining two parts.
    frames(15);
    EXPECT_EQ(ZqCameraShake::shakeRef(), 0);
    EXPECT_FALSE(ZqCameraShake::isShaking());
    EXPECT_EQ(shakes(), 0u);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(Quaternion::angle(cam->transform().localRotation(), Quaternion::identity()), 0, 1e-3f);
}

TEST_F(CameraShakeTest, ADelayedComponentMovesOnlyInItsWindowAndRestoresThePose) {
    // A pose away from the origin shows that the shake returns to where it began and not to zero.
    cam->transform().setLocalPosition({1, 2, 3});
    ZqCameraShake::Shake(nullptr, 5, false);
    float t = 0;
    float maxBefore = 0, maxDuring = 0;
    while (t < 1.6f) {
        frames(1);
        t += 0.02f;
        float d = Vector3::distance(cam->transform().localPosition(), {1, 2, 3});
        // Record 5 moves from 0.5 s to 1.5 s. Frames near the end of the window count for neither
        // maximum, as the pose may already be restored there; the loop runs on to 1.6 s to see
        // that it is.
        if (t < 0.5f - 1e-4f) maxBefore = std::max(maxBefore, d);
        else if (t < 1.5f - 0.03f) maxDuring = std::max(maxDuring, d);
    }
    EXPECT_EQ(maxBefore, 0) << "the delay leaves the camera alone";
    EXPECT_GT(maxDuring, 0.05f);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(ZqCameraShake::isShaking());
}

TEST_F(CameraShakeTest, HzPointOneDrawsTargetsEveryPointZeroSixTwoFiveToPointOne) {
    ZqCameraShake::Shake(nullptr, 6, false);
    auto* c = cam->getComponent<ZqCameraShake>();
    ASSERT_NE(c, nullptr);
    std::vector<float> gaps;
    float last = -1;
    for (int i = 0; i < 90; ++i) {
        frames(1, 0.005f);
        if (c->destroyed() || !c->enabled()) break;
        // A changed nextShake means a new target was drawn. Its distance from startTime is the
        // gap, which for an hz of 0.1 must lie between 0.0625 and 0.1.
        if (c->nextShake() != last) {
            gaps.push_back(c->nextShake() - c->startTime());
            last = c->nextShake();
        }
    }
    // The loop covers 90 * 0.005 = 0.45 s, room for at least four draws even at the longest gap.
    ASSERT_GE(gaps.size(), 4u);
    for (float g : gaps) {
        EXPECT_GE(g, 0.0625f - 1e-5f);
        EXPECT_LE(g, 0.1f + 1e-5f);
    }
}

// Runs record 6 for 60 steps with a fixed seed and returns the greatest distance from the origin,
// so runs at different time scales can be compared. The camera has to stand at the origin
// beforehand.
float largestDisplacement(Engine& engine, GameObject& cam, float timeScale) {
    engine.random().reseed(11);
    engine.time().setTimeScale(timeScale);
    ZqCameraShake::Shake(&cam.transform(), 6, false);
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        engine.step(0.02f);
        largest = std::max(largest, cam.transform().localPosition().magnitude());
    }
    // Stopping and stepping once puts the camera back at its pose, and the time scale is reset, so
    // that the next call starts alike.
    ZqCameraShake::StopShake(&cam.transform());
    engine.step(0.02f);
    engine.time().setTimeScale(1);
    return largest;
}

TEST_F(CameraShakeTest, TimeScaleHalfHalvesTheDisplacementAndZeroHoldsThePose) {
    // The farthest point an offset of 1 on each axis allows, the root of 3 or about 1.73; half of
    // it is about 0.87.
    float bound = Vector3(1, 1, 1).magnitude();
    float full = largestDisplacement(engine, *cam, 1);
    float half = largestDisplacement(engine, *cam, 0.5f);
    float none = largestDisplacement(engine, *cam, 0);
    EXPECT_GT(full, 0.5f * bound) << "at time scale 1 the shake goes beyond the half bound";
    EXPECT_LE(half, 0.5f * bound + 1e-4f);
    EXPECT_GT(half, 0);
    EXPECT_EQ(none, 0) << "at time scale 0 the camera stands at its pose";
}

TEST_F(CameraShakeTest, SeededRandomnessGivesTheSameShake) {
    auto run = [&] {
        engine.random().reseed(3);
        ZqCameraShake::Shake(nullptr, 1, false);
        std::vector<float> xs;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            xs.push_back(cam->transform().localPosition().x);
        }
        // The second run must begin from the rest pose with no shake running, or type 1 would not
        // start again.
        ZqCameraShake::StopShake(&cam->transform());
        frames(1);
        return xs;
    };
    auto a = run();
    auto b = run();
    EXPECT_EQ(a, b);
    // Two runs without movement would also be equal, so one real displacement is required.
    EXPECT_NE(a.front(), 0);
}

TEST_F(CameraShakeTest, PauseFreezesContinueResumesAndANewShakeResumesToo) {
    ZqCameraShake::Shake(nullptr, 6, false);
    frames(5);
    ZqCameraShake::Pause();
    Vector3 held = cam->transform().localPosition();
    EXPECT_NE(held, Vector3(0, 0, 0));
    frames(10);
    EXPECT_EQ(cam->transform().localPosition(), held) << "paused: the camera stays displaced";
    ZqCameraShake::Continue();
    frames(1);
    EXPECT_NE(cam->transform().localPosition(), held);
    // Paused again so that the Begin below, on another object, has something to resume.
    ZqCameraShake::Pause();
    GameObject& other = GameObject::create("other");
    ZqCameraShake::Begin(&other.transform(), 1, "x", 1, 0, {1, 1, 1}, 0.05f);
    EXPECT_TRUE(ZqCameraShake::isStarted()) << "a new component resumes every shake";
}

TEST_F(CameraShakeTest, StopShakeByNameRestoresAndGivesItsCountBack) {
    GameObject& other = GameObject::create("other");
    // One position and one rotation shake on the same object, so that stopping "a" by name can be
    // told from stopping both.
    ZqCameraShake::Begin(&other.transform(), 1, "a", 5, 0, {1, 1, 1}, 0.05f);
    ZqCameraShake::Begin(&other.transform(), 2, "b", 5, 0, {10, 10, 10}, 0.05f);
    EXPECT_EQ(ZqCameraShake::shakeRef(), 2);
    frames(5);
    ZqCameraShake::StopShake(&other.transform(), "a");
    // The count drops at the call itself, while the component is expected to be gone only after
    // the next frame.
    EXPECT_EQ(ZqCameraShake::shakeRef(), 1);
    frames(1);
    ASSERT_EQ(other.getComponents<ZqCameraShake>().size(), 1u);
    EXPECT_EQ(other.getComponent<ZqCameraShake>()->shakeName, "b");
    ZqCameraShake::StopShake(&other.transform());
    EXPECT_EQ(ZqCameraShake::shakeRef(), 0);
    frames(1);
    EXPECT_EQ(other.transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(Quaternion::angle(other.transform().localRotation(), Quaternion::identity()), 0, 1e-3f);
}

TEST_F(CameraShakeTest, AComponentPutsBackOnlyThePartOfThePoseItMoves) {
    GameObject& other = GameObject::create("other");
    ZqCameraShake::Begin(&other.transform(), 1, "p", 1, 0, {1, 1, 1}, 0.05f);
    frames(2);
    // Begins on a displaced camera and ends after the position shake.
    ZqCameraShake::Begin(&other.transform(), 2, "r", 1.5f, 0, {10, 10, 10}, 0.05f);
    // 100 frames are 2 s, past the end of both shakes. Had the rotation shake saved the whole
    // pose, its later end would put the displaced position back.
    frames(100);
    EXPECT_EQ(ZqCameraShake::shakeRef(), 0);
    EXPECT_EQ(other.transform().localPosition(), Vector3(0, 0, 0)) << "the rotation shake leaves the position alone";
    EXPECT_NEAR(Quaternion::angle(other.transform().localRotation(), Quaternion::identity()), 0, 1e-3f);
}

TEST_F(CameraShakeTest, AComponentDestroyedBeforeItsEndGivesItsCountBack) {
    ZqCameraShake::Shake(nullptr, 6, false);
    frames(3);
    EXPECT_TRUE(ZqCameraShake::isShaking());
    // The shake has run for only 0.06 s of its 2 s, so the count can come back only through the
    // component's destruction.
    destroyImmediate(*cam);
    EXPECT_EQ(ZqCameraShake::shakeRef(), 0);
    EXPECT_FALSE(ZqCameraShake::isShaking()) << "the next record is not held back";
}

} // namespace
} // namespace zq
