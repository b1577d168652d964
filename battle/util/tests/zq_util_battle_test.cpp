#include "battle/scene/actor_display_mgr.h"
#include "battle/util/zq_util_battle.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqUtilBattle, TheMaskIsShownOnlyWhileTheDisplayComponentLives) {
    resetSingletons();
    Engine engine;
    ZqUtilBattle::ShowCameraMask(true); // no display component: nothing
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    auto& r = GameObject::create("Mask", &cam.transform()).addComponent<MeshRenderer>();
    r.sharedMaterial = std::make_shared<Material>(Shader::Named("Mask"));
    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    engine.step(0.1);
    // Without a tween player the tint is set at once.
    ZqUtilBattle::ShowCameraMask(true);
    EXPECT_FLOAT_EQ(display.maskMaterial()->GetColor("_TintColor").a, 0.6f);
    ZqUtilBattle::ShowCameraMask(false);
    EXPECT_FLOAT_EQ(display.maskMaterial()->GetColor("_TintColor").a, 0);
    resetSingletons();
}

} // namespace
} // namespace zq
