/*
 * Creates and removes buffs through WorldSceneMgr and checks the result in the freeze, popup and
 * scale systems. The fixture loads one view row per kind, starts a battle and creates character
 * 101, on whom the buffs act. A buff carries an id of its own, such as 7, next to the row that
 * decides its kind, and it is removed by that id.
 */
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/popup_text_system.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/systems/tests/battle_views_stage.h"
#include "battle/systems/visual_buff_system.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

enum Row { kPopup = 1, kFreeze = 3, kScale = 5 };

// Buffs reach their systems through the scene manager's list twins, as
// the scripts' lists do.
struct BuffRoutes : test::BattleViews {
    void SetUp() override {
        BattleViews::SetUp();
        // The scale row starts with 0.5, which the scale test sees as a growth from 1 to 1.5. The
        // freeze row needs no numbers.
        test::loadBuffViewRows({{kPopup, 1, std::vector<float>{1, 4.0f}, {}},
                                {kFreeze, 3, {}, {}},
                                {kScale, 5, std::vector<float>{0.5f, 0.2f, 0, 0.2f}, {}}});
        WorldSceneMgr::Connect();
        WorldSceneMgr::RegisterBattleLogicEvent();
        WorldSceneMgr::StartBattle();
        WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 42);
        frames(4);
        SceneCharacter* c = WorldSceneMgr::GetCharacterUnit(101);
        if (Animator* a = giveAnimator(*c)) c->actorLoader->animator = Ref<Animator>(a);
    }
    ZqActorLoader& loader() { return *WorldSceneMgr::GetCharacterUnit(101)->actorLoader; }
};

TEST_F(BuffRoutes, ATriggeredFreezeIsReleasedByItsRemoval) {
    WorldSceneMgr::CreateBuff(7, kFreeze, 101, 0, 0);
    EXPECT_TRUE(loader().freezeForbidAniState);
    // Creating the buff already froze the actor, and triggering it adds a second entry for the
    // same buff. A single removal has to take out both, because one entry left behind would keep
    // the animation state locked.
    GS::VisualBuff()->TriggerBuff(101, 7);
    EXPECT_EQ(GS::FreezeASystem()->freezeActions().at(101).size(), 2u) << "the trigger stacked a second entry";
    WorldSceneMgr::RemoveObj(3, 7, 101);
    EXPECT_TRUE(GS::FreezeASystem()->freezeActions().at(101).empty());
    EXPECT_FALSE(loader().freezeForbidAniState) << "not frozen for good";
    EXPECT_TRUE(GS::VisualBuff()->GetActorBuffEntries(101).empty());
}

TEST_F(BuffRoutes, PopupAndScaleBuffsReachTheirSystems) {
    WorldSceneMgr::CreateBuff(8, kPopup, 101, 0, 0);
    const auto& lines = GS::PopupText()->Requests().requests();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CreatePopupText 101 1 8 0.5 0 1") << "text 8, image 1 for 4.0";
    WorldSceneMgr::CreateBuff(9, kScale, 101, 0, 0);
    // The scale changes over time, so frames pass before it is read, both on the way up and on the
    // way back.
    frames(20);
    EXPECT_NEAR(loader().transRoot.get()->localScale().x, 1.5f, 1e-3f);
    WorldSceneMgr::RemoveObj(3, 9, 101);
    frames(20);
    EXPECT_NEAR(loader().transRoot.get()->localScale().x, 1, 1e-3f);
}

} // namespace
} // namespace zq
