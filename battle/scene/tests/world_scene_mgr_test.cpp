/*
 * Exercises the battle scene manager through its typed commands, through the list twins and
 * through events. The fixture loads small config tables, connects the manager and collects what it
 * sends out, while effects on other systems are read from their recorded request lines. The tests
 * follow a battle from its start over the creation, update and removal of units to its end. They
 * also cover the refusals: repeated or unknown ids, short lists, unsupported types and a scene
 * that lacks a node.
 */
#include "battle/objects/battle_show_flag.h"
#include "battle/objects/eng_bt_obj_mgr.h"
#include "battle/scene/tests/twin_lists.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/camera_effect_system.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/gs.h"
#include "battle/systems/visual_buff_system.h"
#include "battle/units/scene_object.h"
#include "battle/units/tests/battle_world.h"
#include "config/sound_device_cfgs.h"
#include "core/events/zq_event_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

using test::boxed;
using test::list;

// The camp comes as a plain number and is cast, so a test can pass 1 or 2 as the typed commands
// do.
CreateBattleObjectStruct unitRecord(int id, int respawn, int camp = 1, int cfgId = 42) {
    CreateBattleObjectStruct r;
    r.Id = id;
    r.respawn = respawn;
    r.campType = static_cast<CharacterCampType>(camp);
    r.cfgId = cfgId;
    return r;
}

// Battle text rows 1 "run", 2 "skill01"; scene nodes 1 and 2 of the battle scene.
void loadSceneRows() {
    using test::tableFile;
    const std::map<int, std::string> texts{{1, "run"}, {2, "skill01"}};
    ZqCfgMgr::InitConfigFile(typeid(BattleTextCfg), tableFile({1, 2}, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 // The string is written before the table builder is opened,
                                 // because FlatBuffers does not allow a string to be created while
                                 // a table is under construction.
                                 auto name = b.CreateString(texts.at(id));
                                 fbs::BattleTextCfgBuilder t(b);
                                 t.add_Id(id);
                                 t.add_Name(name);
                                 return t.Finish();
                             }));
    // Row 3 names a path that the scene does not have, for the case of a node that cannot be
    // found.
    const std::map<int, std::string> nodes{{2, "/Root/BattleCommon/RespawnFX"}, {1, "/Root"}, {3, "/Root/Nowhere"}};
    ZqCfgMgr::InitConfigFile(typeid(BattleSceneNodeCfg),
                             tableFile({2, 1, 3}, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 auto name = b.CreateString(nodes.at(id));
                                 fbs::BattleSceneNodeCfgBuilder n(b);
                                 n.add_Id(id);
                                 n.add_Name(name);
                                 return n.Finish();
                             }));
}

// Events land in sent in the order they go out, as pairs of id and value, so tests can count one
// id or look at the last entry.
struct Scene : test::BattleWorld {
    std::vector<std::pair<int, Value>> sent;

    void SetUp() override {
        BattleWorld::SetUp();
        loadSceneRows();
        GS::RuntimeOnLoad();
        WorldSceneMgr::Connect();
        WorldSceneMgr::RegisterBattleLogicEvent();
        for (int id : {3003, 3004, 3104, 3105})
            ZqEventMgr::Instance().Register(id, EventObjectHandler::from([this, id](const Value& v) { sent.emplace_back(id, v); }));
        // This event has no argument, so an empty value stands in its place. The integer of 4004
        // is wrapped, so that one list can hold every kind.
        ZqEventMgr::Instance().Register(5001, EventNoneHandler::from([this] { sent.emplace_back(5001, Value()); }));
        ZqEventMgr::Instance().Register(4004, EventIntHandler::from([this](std::int32_t v) { sent.emplace_back(4004, Value(v)); }));
    }
    int count(int id) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](auto& s) { return s.first == id; }));
    }
    static SceneCharacter* unit(int id) { return WorldSceneMgr::GetCharacterUnit(id); }
    static void create(int id, int respawn, int camp = 1, int cfgId = 42) {
        WorldSceneMgr::CreateChar(1, id, respawn, 0, -3.5f, 0, 0, camp, cfgId);
    }
    static const std::deque<std::string>& requests(const RecordedSystem* s) { return s->Requests().requests(); }
    // Looks for the exact line among all kept requests. It says that a request was made at some
    // time, not that it was the latest.
    static bool requested(const RecordedSystem* s, const std::string& line) {
        auto& r = requests(s);
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    void seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) engine->step(0.05);
    }
};

TEST_F(Scene, StartingShowsTheBattleRegistersItsNodesAndTellsTheStory) {
    WorldSceneMgr::StartBattle();
    EXPECT_TRUE(WorldSceneMgr::OnGameBattle());
    EXPECT_TRUE(BattleShowFlag::OnGameBattle());
    EXPECT_EQ(count(5001), 1);
    // The nodes are registered under the ids of their rows, 1 and 2. Row 3 has no object behind
    // its path and must give null without stopping the start.
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(1, 0), &sceneRoot->gameObject());
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(2, 0), &sceneRoot->find("BattleCommon/RespawnFX")->gameObject());
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(3, 0), nullptr);
    EXPECT_EQ(WorldSceneMgr::GetGameObjByHier("/Root"), &sceneRoot->gameObject());
    EXPECT_EQ(WorldSceneMgr::GetGameObjByHier("/Root/Missing"), nullptr);
}

TEST_F(Scene, StartingTwiceClearsTheFirstBattleFirst) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    ASSERT_TRUE(unit(101));
    // The second start must drop the units of the first battle before it begins, and it announces
    // itself with 5001 again.
    WorldSceneMgr::StartBattle();
    EXPECT_EQ(unit(101), nullptr);
    EXPECT_EQ(count(5001), 2);
}

TEST_F(Scene, StartingWithoutTheBattleSceneLogsThePathAndKeepsTheUnits) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    // With this node gone the second start has to fail. It must find that out before it clears
    // anything, or the running battle would lose its units to a start that never happens.
    destroyImmediate(sceneRoot->find("BattleCommon/RespawnNpc")->gameObject());
    WorldSceneMgr::StartBattle();
    EXPECT_TRUE(log.contains("StartBattle: the battle scene has no Root/BattleCommon/RespawnNpc"));
    EXPECT_TRUE(unit(101)) << "nothing was cleared";
}

TEST_F(Scene, GameOverEndsABattleOnceAndReportsAfterItsDelay) {
    // No battle is running yet, so this call must neither end anything nor schedule a report.
    WorldSceneMgr::GameOver(1);
    seconds(0.5);
    EXPECT_EQ(count(4004), 0) << "no battle shown";
    WorldSceneMgr::StartBattle();
    create(101, 1, 1);
    create(102, 1, 2);
    settle();
    WorldSceneMgr::GameOver(48);
    // The repeated call falls on a battle that is already over. Had it been accepted, 4004 would
    // come twice and the count below would be 2.
    WorldSceneMgr::GameOver(48);
    EXPECT_FALSE(WorldSceneMgr::OnGameBattle());
    EXPECT_EQ(playing(*unit(101)), "win");
    EXPECT_NE(playing(*unit(102)), "win");
    // The report is due about three seconds after the end: nothing at 2.9, one event by 3.2.
    seconds(2.9);
    EXPECT_EQ(count(4004), 0);
    seconds(0.3);
    ASSERT_EQ(count(4004), 1);
    EXPECT_EQ(sent.back().second.asInteger(), 48);
}

TEST_F(Scene, GameOverZeroReportsAtTheNextAdvance) {
    WorldSceneMgr::StartBattle();
    // An outcome of 0 takes no delay, so two frames are enough to see the report.
    WorldSceneMgr::GameOver(0);
    frames(2);
    ASSERT_EQ(count(4004), 1);
    EXPECT_EQ(sent.back().second.asInteger(), 0);
}

TEST_F(Scene, TheStaticStateHighlightsAndResumesACharacterBeforeItsUpdate) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    settle();
    Animator* a = giveAnimator(*unit(101));
    WorldSceneMgr::StaticGameObj(1, 101);
    EXPECT_TRUE(WorldSceneMgr::isCurStaticState());
    EXPECT_EQ(WorldSceneMgr::curSkillActorId(), 101);
    // The animator is stopped by hand first, so a speed of 1 after the update can only come from
    // the update resuming it.
    unit(101)->PauseAnimation();
    ASSERT_EQ(a->speed, 0);
    // The static state alone changes nothing on the unit here. The next update for the character
    // named as skill actor switches its highlight on, resumes its animation and then still applies
    // the position.
    WorldSceneMgr::UpdatePostion(1, 101, 1, 2, 3, 0, 0.1f);
    EXPECT_TRUE(unit(101)->_highlight);
    EXPECT_EQ(a->speed, 1) << "resumed";
    EXPECT_FLOAT_EQ(unit(101)->pos3d().x, 2);
    WorldSceneMgr::StaticGameObj(2, 0);
    EXPECT_FALSE(WorldSceneMgr::isCurStaticState());
    EXPECT_TRUE(unit(101)->_highlight) << "the manager never switches a highlight off";
}

TEST_F(Scene, RemovingAnUnknownCharacterTouchesNothing) {
    WorldSceneMgr::StartBattle();
    WorldSceneMgr::RemoveObj(1, 555, 0);
    // The camera request for a removal must depend on the unit being found, so id 555 leaves no
    // line while 101 leaves one.
    EXPECT_FALSE(requested(GS::CESystem(), "RemoveAction 555 2"));
    create(101, 1);
    EXPECT_TRUE(requested(GS::CESystem(), "CreateAction 101 1"));
    WorldSceneMgr::RemoveObj(1, 101, 0);
    EXPECT_EQ(unit(101), nullptr);
    EXPECT_TRUE(requested(GS::CESystem(), "RemoveAction 101 2"));
}

TEST_F(Scene, EnergyGoesAsAFractionOfItsTotal) {
    // Type 9 is no energy type and sends nothing. Type 7 goes out as event 3003 and type 8 as
    // 3004.
    WorldSceneMgr::CreatEnergy(9, 1, 0, 5, 10);
    EXPECT_TRUE(sent.empty());
    WorldSceneMgr::CreatEnergy(7, 2, 3, 5, 10);
    WorldSceneMgr::CreatEnergy(8, 1, 0, 5, 0);
    ASSERT_EQ(sent.size(), 2u);
    auto hp = *sent[0].second.unbox<std::vector<Value>>();
    EXPECT_EQ(sent[0].first, 3003);
    EXPECT_EQ(hp[0].asInteger(), 2);
    EXPECT_EQ(hp[1].asInteger(), 3);
    // The third item is the value divided by the total, 5 / 10 = 0.5. With a total of 0 the
    // division is avoided and 0 is sent.
    EXPECT_FLOAT_EQ(static_cast<float>(hp[2].asNumber()), 0.5f);
    EXPECT_EQ(sent[1].first, 3004);
    EXPECT_EQ(sent[1].second.unbox<std::vector<Value>>()->at(2).asNumber(), 0) << "a total of 0 sends 0";
}

TEST_F(Scene, PauseEventsPauseResumeOrTearDown) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    // Value 1 leaves the battle and its units in place, while 3 removes the units and ends the
    // battle.
    ZqEventMgr::Instance().SendEvent(3009, 1);
    EXPECT_TRUE(unit(101));
    ZqEventMgr::Instance().SendEvent(3009, 3);
    EXPECT_EQ(unit(101), nullptr);
    EXPECT_FALSE(WorldSceneMgr::OnGameBattle());
}

TEST_F(Scene, TwinsReadTextsAsNumbers) {
    WorldSceneMgr::StartBattle();
    // Scripts may send any item as text or as a float, the leading type included, so 5 and 5.0
    // must choose the same branch and "1" must work as an id.
    ZqEventMgr::Instance().SendEvent(4101, list({Value(5), Value("1"), Value("12.7"), Value(1.0f)}));
    ZqEventMgr::Instance().SendEvent(4101, list({Value(5.0f), Value(101), Value(-250), Value("2")}));
    auto& r = requests(GS::DamageText());
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], "PlayDamageText 1 12 1") << "12.7 truncated, a whole float read as 1";
    EXPECT_EQ(r.back(), "PlayDamageText 101 -250 2");
}

TEST_F(Scene, ATwinWithTooFewItemsReachesItsSenderAndAppliesNothing) {
    WorldSceneMgr::StartBattle();
    const auto before = requests(GS::DamageText()).size();
    try {
        // The exception passes through the event manager to the code that sent the list. The
        // number of requests is compared afterwards to show that the short list had no partial
        // effect.
        ZqEventMgr::Instance().SendEvent(4101, list({Value(5), Value(101)}));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "CreateGameObj: type 5 needs 4 items, got 2");
    }
    EXPECT_EQ(requests(GS::DamageText()).size(), before);
    // Items are counted from 0, so item 1 is the one behind the type. Here it is a number where a
    // record is required.
    EXPECT_THROW(WorldSceneMgr::CreateGameObj(list({Value(1), Value(3)})), std::invalid_argument)
        << "item 1 must be a creation record";
    // The argument is a bare number and not a list at all, which is refused with the same kind of
    // exception.
    EXPECT_THROW(WorldSceneMgr::CreateGameObj(Value(4)), std::invalid_argument);
}

TEST_F(Scene, TwinsCreateUpdateAndRemoveUnits) {
    WorldSceneMgr::StartBattle();
    const Value create = list({Value(1), boxed(unitRecord(101, 2))});
    WorldSceneMgr::CreateGameObj(create);
    ASSERT_TRUE(unit(101));
    // The sender's list is shared and not copied by boxing, so the twin must read it without
    // taking items out; a recorded list can then be sent again.
    EXPECT_EQ(create.unbox<std::vector<Value>>()->size(), 2u) << "the list is not changed";
    settle();
    // The values follow the record and may be text: "2" becomes the scale in x.
    WorldSceneMgr::UpdateGameObj(list({Value(1), boxed(UpdateBattleObjectStruct{101, UpdateObjectEnumType::Scale,
                                                                                  UpdateObjectStateType::Runing, 0}),
                                       Value("2"), Value(3.0f)}));
    EXPECT_FLOAT_EQ(unit(101)->actorLoader->transRoot->localScale().x, 2);
    // The animation is named by the id of its battle text row, given as text: "2" leads to the row
    // "skill01".
    WorldSceneMgr::UpdateGameObj(list({Value(1),
                                       boxed(UpdateBattleObjectStruct{101, UpdateObjectEnumType::Animation,
                                                                      UpdateObjectStateType::Runing, 0}),
                                       boxed(AnimationStruct{"2", 0})}));
    EXPECT_EQ(playing(*unit(101)), "skill01") << "battle text row 2";
    WorldSceneMgr::RemoveGameObj(list({Value(1), boxed(RemoveObjectStruct{101, 0})}));
    EXPECT_EQ(unit(101), nullptr);
}

TEST_F(Scene, UnsupportedTypesAreReported) {
    WorldSceneMgr::StartBattle();
    WorldSceneMgr::CreateGameObj(list({Value(10)}));
    EXPECT_TRUE(log.contains("unsupported ISceneUnit type:Debug"));
    WorldSceneMgr::UpdateGameObj(
        list({Value(4), boxed(UpdateBattleObjectStruct{1, UpdateObjectEnumType::Position, UpdateObjectStateType::Runing, 0})}));
    EXPECT_TRUE(log.contains("UpdateGameObj unsupported ISceneUnit type:Effect"));
    // The log is cleared so that the line expected next must come from the typed command and not
    // from the twin before it.
    log.clear();
    WorldSceneMgr::UpdatePostion(5, 1, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.contains("UpdateGameObj unsupported ISceneUnit type:DamageText"));
}

TEST_F(Scene, ARepeatedIdMakesNothingAndTheFirstStays) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    SceneCharacter* first = unit(101);
    // The repeat asks for another respawn point on purpose. An actor made by mistake would appear
    // under 02, where the test looks for children.
    create(101, 2);
    EXPECT_EQ(unit(101), first);
    frames(4);
    EXPECT_EQ(sceneRoot->find("BattleCommon/Respawn/02")->childCount(), 0u) << "no second actor";
    // Respawn 0 places the unit under RespawnNpc. Two calls with one id must leave a single child
    // there, so the repeat has to be refused before a root object is made.
    WorldSceneMgr::CreateChar(1, 102, 0, 0, 0, 0, 0, 1, 42);
    WorldSceneMgr::CreateChar(1, 102, 0, 0, 0, 0, 0, 1, 42);
    EXPECT_EQ(sceneRoot->find("BattleCommon/RespawnNpc")->childCount(), 1u) << "no orphan root";
}

TEST_F(Scene, ASkillUnitDestroyedFromOutsideIsReportedAndSkipped) {
    WorldSceneMgr::StartBattle();
    CreateBattleObjectStruct r = unitRecord(500, 0, 1, 7);
    WorldSceneMgr::CreateGameObj(list({Value(2), boxed(r)}));
    auto* s = BattleUnitRegistry::Instance().GetSkillUnit(500);
    ASSERT_TRUE(s);
    // Only the game object is destroyed, while the registry still holds the unit. The update that
    // follows must notice this, log it and leave the missing object alone.
    destroyImmediate(*s->gameObject());
    WorldSceneMgr::UpdatePostion(2, 500, 1, 1, 1, 0, 0);
    EXPECT_TRUE(log.contains("子弹特效bullet被错误销毁：500"));
}

TEST_F(Scene, AnimationCommandsNameTheirBattleTextRow) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    settle();
    WorldSceneMgr::UpdateAnimation(101, 1, 2, 0);
    EXPECT_EQ(playing(*unit(101)), "skill01");
    // There is no row 99, so the command is dropped and the animation from the command before goes
    // on.
    WorldSceneMgr::UpdateAnimation(101, 1, 99, 0);
    EXPECT_EQ(playing(*unit(101)), "skill01") << "no row: dropped";
}

TEST_F(Scene, UnitsStepAfterTheDrain) {
    WorldSceneMgr::StartBattle();
    create(101, 1);
    unit(101)->transform()->setEulerAngles({0, 0, 0});
    WorldSceneMgr::UpdateRotation(1, 101, 1, 90, 1, -1);
    // Ten updates of 0.02 make 0.2 seconds. The turn towards 90 degrees is only expected to have
    // begun, so anything above 1 degree will do.
    for (int i = 0; i < 10; ++i) WorldSceneMgr::OnUpdate(0.02f);
    EXPECT_GT(unit(101)->transform()->eulerAngles().y, 1.0f) << "turning";
}

TEST_F(Scene, TheDevelopmentTraceFillsItsBuilders) {
    // The trace builders are filled only for the development log, so the flag is set before the
    // first command.
    WorldSceneMgr::isDevelopLog() = true;
    WorldSceneMgr::StartBattle();
    WorldSceneMgr::CreateGameObj(list({Value(5), Value(1), Value(2), Value(3)}));
    EXPECT_EQ(WorldSceneMgr::logicData(4), "\n\n事件：CreateGameObj\n类型：DamageText");
    // The first item chooses the action and may be text. With 2 the other items are joined by @
    // and closed with $, so "a" and "b" become "a@b$".
    WorldSceneMgr::RevLogicData(list({Value("2"), Value("a"), Value("b")}));
    EXPECT_EQ(WorldSceneMgr::logicData(0), "a@b$");
    // With 1 the second item becomes the frame id, the text gathered so far is emptied and event
    // 3105 goes out once.
    WorldSceneMgr::RevLogicData(list({Value(1), Value("f7")}));
    EXPECT_EQ(WorldSceneMgr::sFrameId(), "f7");
    EXPECT_EQ(WorldSceneMgr::logicData(0), "");
    EXPECT_EQ(count(3105), 1);
}

TEST_F(Scene, DebugShapesAreDrawnAsLines) {
    WorldSceneMgr::CreateDebugObj(list({Value(10), Value(1), boxed(Vector3{0, 0, 0}), boxed(Vector3{1, 0, 0})}));
    ASSERT_EQ(WorldSceneMgr::debugLines().size(), 1u);
    // The line is lifted by 0.2 above the points it was given.
    EXPECT_FLOAT_EQ(WorldSceneMgr::debugLines()[0].from.y, 0.2f);
    WorldSceneMgr::CreateDebugObj(list({Value(10), Value(2), boxed(Vector3{}), Value(2), Value(1), Value(0)}));
    // The rectangle adds its four sides to the one line already there, since shapes pile up until
    // they are cleared.
    EXPECT_EQ(WorldSceneMgr::debugLines().size(), 5u);
    WorldSceneMgr::CreateDebugObj(list({Value(10), Value(3), boxed(Vector3{}), Value(1), Value(360), boxed(Vector3{}),
                                        boxed(Vector3{})}));
    // A full circle of 360 degrees is drawn with 36 lines, one for every ten degrees. The two edge
    // points play no part in the count.
    EXPECT_EQ(WorldSceneMgr::debugLines().size(), 5u + 36u);
}

} // namespace
} // namespace zq
