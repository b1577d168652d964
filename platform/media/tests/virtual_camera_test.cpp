/*
 * Checks how a camera brain picks among virtual cameras and how a virtual camera follows and looks
 * at a target group. The fixture puts a real camera and its brain on one object, and each test
 * adds virtual cameras through a helper. Changes to priority, enabling or group members show up on
 * the real camera after the next engine step, so each set of checks comes after a step.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/virtual_camera.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Cameras : ::testing::Test {
    void SetUp() override {
        engine.scenes().createScene("main");
        GameObject& cam = GameObject::create("Main Camera");
        camera = &cam.addComponent<Camera>();
        brain = &cam.addComponent<CameraBrain>();
    }
    // Makes a virtual camera on an object of its own. It is enabled as soon as it is added, so the
    // order of calls to this helper decides ties in priority.
    VirtualCamera& vcam(const char* name, int priority, Vector3 at, float fov) {
        auto& v = GameObject::create(name).addComponent<VirtualCamera>();
        v.priority = priority;
        v.transform().setPosition(at);
        v.lens.fieldOfView = fov;
        return v;
    }
    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// The highest priority wins; on a tie the last enabled; disabling the live
// one falls back; the camera takes the live one's pose and lens.
TEST_F(Cameras, TheBrainSwitchesByPriorityThenByLastEnabled) {
    auto& wide = vcam("wide", 10, {0, 5, -10}, 60);
    engine.step(0.1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &wide);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 5.f);
    auto& close = vcam("close", 20, {0, 1, -2}, 30);
    engine.step(0.1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &close);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.f);
    auto& tie = vcam("tie", 20, {1, 1, -2}, 40);
    engine.step(0.1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &tie) << "the last enabled of equal priority";
    // Both calls fall between two steps, so the brain does not see the camera missing: the list of
    // switches below goes from tie straight to close.
    close.gameObject().setActive(false);
    close.gameObject().setActive(true);
    engine.step(0.1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &close) << "re-enabled makes it the last";
    // Both cameras of priority 20 go before the step, which gives one switch to wide and no stop
    // at the other on the way.
    close.setEnabled(false);
    tie.setEnabled(false);
    engine.step(0.1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &wide);
    EXPECT_EQ(brain->switches(), (std::vector<std::string>{"wide", "close", "tie", "close", "wide"}));
}

// A group stands at its members' weighted centre; a camera following it with
// an offset stands there, and one looking at it turns to it.
TEST_F(Cameras, FollowAndLookAtATargetGroup) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    a.transform().setPosition({0, 0, 0});
    b.transform().setPosition({4, 0, 0});
    auto& group = GameObject::create("group").addComponent<TargetGroup>();
    group.AddMember(&a.transform(), 1, 0.5f);
    group.AddMember(&b.transform(), 3, 1);
    // This replaces b's weight of 3 with 1. The centre is then (0 + 4) / 2 = 2, where the old
    // weight would have given 3. The radius is 3 because b lies 2 from the centre and adds its own
    // radius of 1, more than a's 2 + 0.5.
    group.AddMember(&b.transform(), 1, 1);
    EXPECT_EQ(group.m_Targets.size(), 2u) << "a member added twice is updated";
    EXPECT_FLOAT_EQ(group.Center().x, 2.f);
    EXPECT_FLOAT_EQ(group.Radius(), 3.f);
    auto& v = vcam("battle", 10, {}, 50);
    v.follow = Ref<Transform>(group.transform());
    v.followOffset = {0, 0, -10};
    v.lookAt = Ref<Transform>(group.transform());
    engine.step(0.1);
    const Vector3 p = camera->transform().position();
    EXPECT_FLOAT_EQ(p.x, 2.f);
    EXPECT_FLOAT_EQ(p.z, -10.f);
    const Vector3 fwd = camera->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(fwd.z, 1.f, 1e-5f);
    group.RemoveMember(&a.transform());
    EXPECT_EQ(group.FindMember(&a.transform()), -1);
    // With a gone, b alone sets the centre, so the following camera moves to x = 4.
    engine.step(0.1);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 4.f);
}

} // namespace
} // namespace zq
