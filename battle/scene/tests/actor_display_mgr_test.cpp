/*
 * Steps a small engine by hand to check how the display component takes over the camera's mask and
 * fades its tint. The mask hangs under the object tagged as main camera, and the component must
 * exist for some frames before its mask and material are read. A second case leaves the mask out
 * and expects no tween at all.
 */
#include "battle/scene/actor_display_mgr.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The singletons are reset before and after each test, so no instance carries over from one test
// to the next.
struct CameraMask : ::testing::Test {
    LogCapture log;
    Engine engine;
    TweenManager tweens{engine};
    CameraMask() { resetSingletons(); }
    ~CameraMask() override { resetSingletons(); }
    void seconds(double s) {
        // The small margin absorbs rounding in t, which could otherwise add a step of 0.05.
        for (double t = 0; t < s - 1e-9; t += 0.05) engine.step(0.05);
    }
};

TEST_F(CameraMask, TheTintFadesInAndOutOverAThirdOfASecond) {
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    GameObject& mask = GameObject::create("Mask", &cam.transform());
    // Inactive, scaled by 3 and opaque on purpose: the component has to activate the mask, set its
    // scale to 1 and bring the alpha to 0, and each change shows.
    mask.setActive(false);
    mask.transform().setLocalScale({3, 3, 3});
    auto& r = mask.addComponent<MeshRenderer>();
    r.sharedMaterial = std::make_shared<Material>(Shader::Named("Mask"));
    r.sharedMaterial->SetColor("_TintColor", Color{1, 1, 1, 1});

    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    EXPECT_EQ(ActorDisplayMgr::Instance(), &display);
    seconds(0.1);
    ASSERT_EQ(display.cameraMask(), &mask.transform());
    EXPECT_TRUE(mask.activeSelf());
    EXPECT_EQ(mask.transform().localScale(), (Vector3{1, 1, 1}));
    auto mat = display.maskMaterial();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, r.sharedMaterial) << "the renderer's own copy";
    EXPECT_NEAR(mat->GetColor("_TintColor").a, 0, 0.01) << "at its start colour";

    display.ShowCameraMask(true);
    // About half of the fade: an even one from 0 to 0.6 would stand near 0.27, and the wide bounds
    // leave room for another curve.
    seconds(0.15);
    const float mid = mat->GetColor("_TintColor").a;
    EXPECT_GT(mid, 0.05f);
    EXPECT_LT(mid, 0.6f);
    seconds(0.3);
    EXPECT_NEAR(mat->GetColor("_TintColor").a, 0.6, 0.01);
    display.ShowCameraMask(false);
    seconds(0.4);
    EXPECT_NEAR(mat->GetColor("_TintColor").a, 0, 0.01);
    destroyImmediate(display.gameObject());
    EXPECT_EQ(ActorDisplayMgr::Instance(), nullptr) << "gone with its object";
}

TEST_F(CameraMask, WithoutAMaskNothingHappens) {
    GameObject::create("Main Camera").setTag("MainCamera");
    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    seconds(0.1);
    display.ShowCameraMask(true);
    EXPECT_EQ(display.cameraMask(), nullptr);
    EXPECT_EQ(tweens.PlayingCount(), 0);
}

} // namespace
} // namespace zq
