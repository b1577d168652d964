/*
 * Checks GS as the single entry to the battle systems: what it builds, in which order the agents
 * tick, which systems a pause, resume, start or dispose reaches, and what happens without an
 * engine. Most evidence comes from the RequestLog journal, one static list that all systems write
 * to, so tests that compare it clear it first. The fixture resets the singletons on both sides of
 * each test and builds GS while its Engine is alive. The last tests cover the small helpers the
 * systems share: keyed lists, the action base class and the log itself.
 */
#include "battle/systems/asset_action_system.h"
#include "battle/systems/base_action_ctrl.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/camera_effect_system.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/gs.h"
#include "battle/systems/hide_bar_system.h"
#include "battle/systems/hide_mesh_system.h"
#include "battle/systems/mat_animation_system.h"
#include "battle/systems/motion_change_system.h"
#include "battle/systems/popup_text_system.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/systems/update_system_behaviour.h"
#include "battle/systems/visual_buff_system.h"
#include "battle/systems/zq_custom_curve_animation_system.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

class GSTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever an earlier test left behind, since RuntimeOnLoad() keeps systems that are
        // already built.
        resetSingletons();
        GS::RuntimeOnLoad();
    }
    // Runs before the engine member is destroyed, so the systems are released while the engine
    // still exists.
    void TearDown() override { resetSingletons(); }
    // Copies the journal into a vector, so it can be compared with a literal list in one check
    // that also covers order and length.
    std::vector<std::string> journal() {
        const auto& j = RequestLog::journal();
        return {j.begin(), j.end()};
    }
    // Constructed with the fixture, hence before SetUp(); RuntimeOnLoad() throws if no engine
    // exists.
    Engine engine;
};

TEST_F(GSTest, RuntimeOnLoadBuildsEverythingOnceWithTheAgentsInTheirTickOrder) {
    UpdateSystem* update = GS::Update();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->mode(), UpdateSystem::Mode::Update);
    EXPECT_EQ(GS::LateUpdate()->mode(), UpdateSystem::Mode::LateUpdate);
    EXPECT_EQ(GS::FixedUpdate()->mode(), UpdateSystem::Mode::FixedUpdate);
    // The accessors return unrelated pointer types, so they are cast to void pointers to fit one
    // list.
    for (const void* s :
         {static_cast<const void*>(GS::VisualBuff()), static_cast<const void*>(GS::PopupText()),
          static_cast<const void*>(GS::DamageText()), static_cast<const void*>(GS::AssetAction()),
          static_cast<const void*>(GS::MatAniAction()), static_cast<const void*>(GS::FreezeASystem()),
          static_cast<const void*>(GS::HideSystem()), static_cast<const void*>(GS::ScaleSystem()),
          static_cast<const void*>(GS::MotionCSystem()), static_cast<const void*>(GS::HBarSystem()),
          static_cast<const void*>(GS::CESystem()), static_cast<const void*>(GS::CCurveAniSystem())})
        EXPECT_NE(s, nullptr);
    GS::RuntimeOnLoad();
    EXPECT_EQ(GS::Update(), update) << "built once";

    engine.step(0.02);
    // The order is part of the check, as it decides which system ticks first in a frame. Eight of
    // the twelve systems are agents; the hide, motion change, hide bar and camera effect systems
    // are not and do their work without a tick from here.
    EXPECT_EQ(update->Agents(),
              (std::vector<IUpdateAgent*>{GS::VisualBuff(), GS::PopupText(), GS::DamageText(),
                                          GS::AssetAction(), GS::MatAniAction(), GS::FreezeASystem(),
                                          GS::ScaleSystem(), GS::CCurveAniSystem()}));
    EXPECT_TRUE(GS::LateUpdate()->Agents().empty());
    EXPECT_TRUE(GS::FixedUpdate()->Agents().empty());
}

TEST_F(GSTest, PauseResumeStartAndDisposeReachTheirSystemsInOrder) {
    // Building GS may already have written lines, and the comparison below expects the list to
    // start with the first pause.
    RequestLog::clearJournal();
    GS::GameSystemPause();
    GS::GameSystemResume();
    GS::GameStart();
    GS::GameSystemDispose();
    // The exact list also shows who is left out: the text systems get no pause or resume, the
    // freeze system is paused and resumed but has no dispose line, and the start reaches the
    // camera effect system alone.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{
                  "AssetActionSystem.Pause", "MatAnimationSystem.Pause", "FreezeActionSystem.Pause",
                  "ScaleMeshSystem.Pause", "MotionChangeSystem.Pause", "AssetActionSystem.Resume",
                  "MatAnimationSystem.Resume", "FreezeActionSystem.Resume", "ScaleMeshSystem.Resume",
                  "MotionChangeSystem.Resume", "CameraEffectSystem.Start", "AssetActionSystem.Dispose",
                  "MatAnimationSystem.Dispose", "DamageTextSystem.Dispose", "PopupTextSystem.Dispose",
                  "ScaleMeshSystem.Dispose", "MotionChangeSystem.Dispose", "HideBarSystem.Dispose",
                  "CameraEffectSystem.Dispose"}));
}

TEST_F(GSTest, TheFirstFormsRecordEveryRequestTheSceneMakes) {
    RequestLog::clearJournal();
    CreateBattleObjectStruct obj;
    obj.Id = 5;
    obj.cfgId = 300;
    // The values are the actor, the angle and the target, as the expected lines show: "actor 101
    // angle 90.5 target 102".
    const BoneEffectStruct bone{101, 90.5f, 102};
    GS::AssetAction()->CreateFx(obj, bone, true);
    GS::AssetAction()->StopFx(5);
    GS::VisualBuff()->AddBuff(obj, bone, false);
    GS::VisualBuff()->TriggerBuff(101, 5);
    GS::VisualBuff()->RemoveBuff(101, 5);
    GS::DamageText()->PlayDamageText(101, -250, 1);
    GS::PopupText()->CreatePopupText(101, 1, 7, 0.5f, 0, 0);
    GS::FreezeASystem()->CreateFreezeAction(101, 8);
    GS::FreezeASystem()->StopFreezeAction(101, 8);
    const std::vector<std::string> meshes{"body", "cape"};
    GS::HideSystem()->CreateHideAction(101, 9, &meshes);
    // A null list is a valid request and is logged as "none", which keeps it distinct from a list
    // that is merely empty.
    GS::HideSystem()->CreateHideAction(101, 10, nullptr);
    GS::HideSystem()->StopHideAction(101, 9);
    // This form takes one list of values: the actor, the action id, then the parameters boxed as a
    // single value. The nested list shows up in the line as [101, 11, [0.5, 1, 0, 2]].
    GS::ScaleSystem()->CreateAction(
        {Value(101), Value(11),
         Value::box(std::make_shared<std::vector<float>>(std::vector<float>{0.5f, 1, 0, 2}))});
    GS::ScaleSystem()->RemoveAction(101, 11);
    const std::vector<float> floats{1, 0.25f};
    GS::MatAniAction()->CreateChangeMatAction(101, 12, &floats, nullptr);
    GS::MatAniAction()->RemoveMatAction(101, 12);
    GS::MatAniAction()->DeleteRunningItem(101);
    // Here the boxed list holds Values instead of floats, yet it prints in the same form; the
    // double 1.0 appears as 1.
    GS::MotionCSystem()->CreateAction(
        {Value(101), Value(13),
         Value::box(std::make_shared<std::vector<Value>>(std::vector<Value>{Value(0.3), Value(1.0)}))});
    GS::MotionCSystem()->RemoveAction(101, 13);
    GS::HBarSystem()->CreateAction({Value(101), Value(14)});
    GS::HBarSystem()->RemoveAction(101, 14);
    // The effect type is logged as its number, 1 for AddTarget and 2 for DeleteTarget, so
    // renumbering the enum breaks the expected lines.
    GS::CESystem()->CreateAction(101, VcamEffectType::AddTarget);
    GS::CESystem()->RemoveAction(101, VcamEffectType::DeleteTarget);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{
                  "AssetActionSystem.CreateFx id 5 cfg 300 actor 101 angle 90.5 target 102 highlight true",
                  "AssetActionSystem.StopFx 5",
                  "VisualBuffSystem.AddBuff id 5 cfg 300 actor 101 angle 90.5 target 102 highlight false",
                  "VisualBuffSystem.TriggerBuff 101 5",
                  "VisualBuffSystem.RemoveBuff 101 5",
                  "DamageTextSystem.PlayDamageText 101 -250 1",
                  "PopupTextSystem.CreatePopupText 101 1 7 0.5 0 0",
                  "FreezeActionSystem.CreateFreezeAction 101 8",
                  "FreezeActionSystem.StopFreezeAction 101 8",
                  "HideMeshSystem.CreateHideAction 101 9 [\"body\", \"cape\"]",
                  "HideMeshSystem.CreateHideAction 101 10 none",
                  "HideMeshSystem.StopHideAction 101 9",
                  "ScaleMeshSystem.CreateAction [101, 11, [0.5, 1, 0, 2]]",
                  "ScaleMeshSystem.RemoveAction 101 11",
                  "MatAnimationSystem.CreateChangeMatAction 101 12 [1, 0.25] none",
                  "MatAnimationSystem.RemoveMatAction 101 12",
                  "MatAnimationSystem.DeleteRunningItem 101",
                  "MotionChangeSystem.CreateAction [101, 13, [0.3, 1]]",
                  "MotionChangeSystem.RemoveAction 101 13",
                  "HideBarSystem.CreateAction [101, 14]",
                  "HideBarSystem.RemoveAction 101 14",
                  "CameraEffectSystem.CreateAction 101 1",
                  "CameraEffectSystem.RemoveAction 101 2",
              }));
    // Two creates and one stop make three lines in the hide system's own log, besides their copies
    // in the shared journal.
    EXPECT_EQ(GS::HideSystem()->Requests().requests().size(), 3u) << "each system keeps its own lines too";
}

TEST_F(GSTest, ResettingTakesTheSchedulersOffTheSharedComponent) {
    UpdateSystemBehaviour* shared = GS::Update()->Behaviour();
    ASSERT_NE(shared, nullptr);
    // The update, late update and fixed update schedulers all sit on one component.
    EXPECT_EQ(shared->systemList.size(), 3u);
    // The component belongs to the engine's object and not to the registry, so the pointer stays
    // usable after the reset while the schedulers remove themselves from its list.
    resetSingletons();
    EXPECT_TRUE(shared->systemList.empty());
    EXPECT_EQ(GS::Update(), nullptr);
    engine.step(0.02); // nothing dangles
    GS::RuntimeOnLoad();
    EXPECT_EQ(GS::Update()->Behaviour(), shared) << "the object outlives the registry";
    // Three again and not six: the rebuilt schedulers join the existing component after the old
    // ones have left it.
    EXPECT_EQ(shared->systemList.size(), 3u);
}

// A plain TEST without the fixture, so no Engine is constructed. The build fails before any
// accessor has something to return, and the game-wide calls must cope with null systems.
TEST(GSWithoutEngine, BuildsNothing) {
    resetSingletons();
    EXPECT_THROW(GS::RuntimeOnLoad(), std::runtime_error);
    EXPECT_EQ(GS::Update(), nullptr);
    EXPECT_EQ(GS::VisualBuff(), nullptr);
    GS::GameSystemPause(); // nothing to reach, nothing fails
    GS::GameSystemDispose();
    resetSingletons();
}

TEST(BaseGameSystemTest, AskingForAnEntryMakesItOnce) {
    std::map<int, std::vector<int>> lists;
    // The entry is returned by reference, so the push lands in the map itself; a returned copy
    // would leave the list empty.
    BaseGameSystem::GetOrCreateFromDic(7, lists).push_back(1);
    BaseGameSystem::GetOrCreateFromDic(7, lists).push_back(2);
    EXPECT_EQ(lists.at(7), (std::vector<int>{1, 2}));
    // Merely asking for key 8 inserts an empty list, which is why the map then holds two entries.
    EXPECT_TRUE(BaseGameSystem::GetOrCreateFromDic(8, lists).empty());
    EXPECT_EQ(lists.size(), 2u);
}

// Overrides the four controls but leaves OnUpdate() and Dispose() to the base class, so the test
// below sees the inherited behaviour.
struct ProbeAction : BaseActionCtrl {
    void Play() override {}
    void Stop() override { NotSupported("ProbeAction", "Stop"); }
    void Pause() override {}
    void Resume() override {}
};

TEST(BaseActionCtrlTest, FinishesAtItsFirstUpdateAndRefusesWhatItDoesNotSupport) {
    ProbeAction a;
    // The inherited update returns true, which means finished, so an action that lasts longer has
    // to override it.
    EXPECT_TRUE(a.OnUpdate(0.1f));
    a.Dispose();
    try {
        a.Stop();
        // Reached if Stop() returns normally; without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ProbeAction.Stop is not implemented");
    }
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST(RequestLogCount, CountsEveryLineAlsoPastTheKeptOnes) {
    RequestLog log("Test");
    // Five lines more than the log keeps. Counting starts at 0, so the last one is numbered
    // kMaxLines + 4, and it must survive while older lines make room.
    for (std::size_t i = 0; i < RequestLog::kMaxLines + 5; ++i) log.add("line " + std::to_string(i));
    EXPECT_EQ(log.added(), RequestLog::kMaxLines + 5);
    EXPECT_EQ(log.requests().size(), RequestLog::kMaxLines);
    EXPECT_EQ(log.requests().back(), "line " + std::to_string(RequestLog::kMaxLines + 4));
    log.clear();
    // A reader can remember added() and later subtract it to learn how many lines are new, which
    // works only if the count does not fall back on a clear.
    EXPECT_EQ(log.added(), RequestLog::kMaxLines + 5) << "a reader's count stays right after a clear";
}

} // namespace
} // namespace zq
