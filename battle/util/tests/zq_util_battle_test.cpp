/*
 * Checks ZqUtilBattle directly from C++: the camera mask's tint with and without a display
 * component, and the actor lookup before a unit is registered, while it is registered and after
 * its removal. The mask and no-battle tests reset the singletons themselves, while the lookup test
 * runs on the BattleWorld fixture.
 */
#include "battle/scene/actor_display_mgr.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_unit_factory.h"
#include "battle/units/tests/battle_world.h"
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
    // One frame runs once the camera, the mask and the display all exist, before the mask's
    // material is read.
    engine.step(0.1);
    // Without a tween player the tint is set at once.
    ZqUtilBattle::ShowCameraMask(true);
    EXPECT_FLOAT_EQ(display.maskMaterial()->GetColor("_TintColor").a, 0.6f);
    ZqUtilBattle::ShowCameraMask(false);
    EXPECT_FLOAT_EQ(display.maskMaterial()->GetColor("_TintColor").a, 0);
    resetSingletons();
}

using ActorByCharacter = test::BattleWorld;

TEST_F(ActorByCharacter, TheRegisteredCharacterGivesItsActorAnUnknownIdNone) {
    CreateBattleObjectStruct r;
    r.Id = 101;
    r.respawn = 1;
    r.campType = CharacterCampType::Friendly;
    r.cfgId = 42;
    auto unit = std::dynamic_pointer_cast<SceneCharacter>(
        SceneUnitFactory::CreateSceneUnit(SceneObjectType::Character, r));
    ASSERT_TRUE(unit);
    EXPECT_EQ(ZqUtilBattle::GetActorLloadByChar(101), nullptr) << "made but not registered yet";
    ASSERT_TRUE(BattleUnitRegistry::Instance().AddCharacter(unit));
    ASSERT_TRUE(unit->actorLoader);
    // Compares pointers, so it must be the very same actor. The assert above rules out a pass by
    // null matching null.
    EXPECT_EQ(ZqUtilBattle::GetActorLloadByChar(101), unit->actorLoader);
    EXPECT_EQ(ZqUtilBattle::GetActorLloadByChar(102), nullptr);
    BattleUnitRegistry::Instance().RemoveCharacter(101);
    // The local unit still holds the character here, so the null comes from its removal from the
    // registry, not from its destruction.
    EXPECT_EQ(ZqUtilBattle::GetActorLloadByChar(101), nullptr);
}

TEST(ZqUtilBattle, NoBattleNoActorAndNoRegistryMade) {
    resetSingletons();
    EXPECT_EQ(ZqUtilBattle::GetActorLloadByChar(1), nullptr);
    // Checked after the lookup on purpose: a lookup that created the registry would show up here.
    EXPECT_EQ(BattleUnitRegistry::TryInstance(), nullptr);
}

} // namespace
} // namespace zq
