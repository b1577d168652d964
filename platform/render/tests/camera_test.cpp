/*
 * Checks how a camera maps between world and screen, and how the main camera is chosen. The
 * fixture gives a fresh engine, so no camera exists when a test begins. The expected numbers rest
 * on a screen of 1080 x 1920, whose centre is (540, 960).
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct CameraTest : ::testing::Test {
    LogCapture log;
    Engine engine;
};

TEST_F(CameraTest, OrthographicProjectionRoundTrips) {
    auto& cam = GameObject::create("cam").addComponent<Camera>();
    cam.orthographicSize = 960; // one world unit per pixel on the 1080 x 1920 screen
    // With a half height of 960 units on 1920 pixels the scale is 1, so (100, -50) lands at (640,
    // 910), and z carries the distance from the camera. The ray below starts from that same pixel
    // to go back.
    Vector3 s = cam.WorldToScreenPoint({100, -50, 7});
    EXPECT_FLOAT_EQ(s.x, 540 + 100);
    EXPECT_FLOAT_EQ(s.y, 960 - 50);
    EXPECT_FLOAT_EQ(s.z, 7);
    Ray r = cam.ScreenPointToRay({640, 910, 0});
    EXPECT_FLOAT_EQ(r.origin.x, 100);
    EXPECT_FLOAT_EQ(r.origin.y, -50);
    EXPECT_FLOAT_EQ(r.direction.z, 1);
}

TEST_F(CameraTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
    auto& cam = GameObject::create("cam").addComponent<Camera>();
    cam.transform().setPosition({3, 26, -15});
    cam.transform().setEulerAngles({60, 20, 0});
    for (bool ortho : {true, false}) {
        cam.orthographic = ortho;
        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{-12, 4, 30}, Vector3{5, -1, 2}}) {
            const Vector3 screen = cam.WorldToScreenPoint(world);
            // Both projections need a point in front of the camera: a perspective divide by zero
            // or negative depth could not be undone this way.
            ASSERT_GT(screen.z, 0) << "the point lies before the camera";
            const Vector3 back = cam.ScreenToWorldPoint(screen);
            EXPECT_NEAR(back.x, world.x, 1e-3f) << ortho;
            EXPECT_NEAR(back.y, world.y, 1e-3f) << ortho;
            EXPECT_NEAR(back.z, world.z, 1e-3f) << ortho;
        }
    }
    // The screen's centre at distance 0 is the camera itself.
    const Vector3 at = cam.ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR((at - Vector3{3, 26, -15}).magnitude(), 0, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = GameObject::create("other").addComponent<Camera>();
    GameObject& a = GameObject::create("a");
    a.setTag("MainCamera");
    auto& first = a.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a disabled camera is not the main one";
    // Now both cameras carry the tag, but the first is still disabled and is passed over.
    other.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &other);
}

} // namespace
} // namespace zq
