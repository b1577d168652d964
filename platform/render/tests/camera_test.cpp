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
    Vector3 s = cam.WorldToScreenPoint({100, -50, 7});
    EXPECT_FLOAT_EQ(s.x, 540 + 100);
    EXPECT_FLOAT_EQ(s.y, 960 - 50);
    EXPECT_FLOAT_EQ(s.z, 7);
    Ray r = cam.ScreenPointToRay({640, 910, 0});
    EXPECT_FLOAT_EQ(r.origin.x, 100);
    EXPECT_FLOAT_EQ(r.origin.y, -50);
    EXPECT_FLOAT_EQ(r.direction.z, 1);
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
    other.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &other);
}

} // namespace
} // namespace zq
