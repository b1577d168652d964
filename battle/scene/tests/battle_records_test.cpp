// The display component's records of the twins' lists, their replay, the
// circle point of the debug fan and the development samples.
#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/tests/twin_lists.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/gs.h"
#include "battle/units/tests/battle_world.h"
#include "core/events/zq_event_mgr.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq {
namespace {

using test::boxed;
using test::list;

// The tests use id 999 for a unit that does not exist, so the command is accepted but changes
// nothing in the scene.
Value updateList(int id) {
    return list({Value(1), boxed(UpdateBattleObjectStruct{id, UpdateObjectEnumType::Position,
                                                          UpdateObjectStateType::Runing, 0})});
}
Value removeList(int id) { return list({Value(4), boxed(RemoveObjectStruct{id, 0})}); }
// Type 5 needs four items, the type included. Dropping one would make the twin throw.
Value damageList(int actor) { return list({Value(5), Value(actor), Value(-250), Value(1)}); }

// The display component is made last, after the scene manager is connected. Tests reach it through
// the pointer, while the twins' commands go through WorldSceneMgr.
struct Records : test::BattleWorld {
    ActorDisplayMgr* display = nullptr;
    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        WorldSceneMgr::Connect();
        WorldSceneMgr::RegisterBattleLogicEvent();
        display = &GameObject::create("battle").addComponent<ActorDisplayMgr>();
    }
    // Adding 0.5 rounds to the nearest count of 0.05 steps, so 0.2 seconds give 4 frames even if
    // the product falls just short of 4.
    void seconds(double s) { frames(static_cast<int>(s * 20 + 0.5), 0.05); }
    double now() const { return engine->time().time(); }
};

TEST_F(Records, EachTwinsListIsKeptWithItsGameTimeHadItAnEffectOrNot) {
    seconds(1);
    // No unit 999 exists, so these three commands have no effect on a unit and still must leave
    // one record each, in the list of their own kind.
    WorldSceneMgr::CreateGameObj(damageList(999));
    seconds(0.5);
    const double updateAt = now();
    WorldSceneMgr::UpdateGameObj(updateList(999));
    WorldSceneMgr::RemoveGameObj(removeList(999));
    ASSERT_EQ(display->listCreateObjRecord().size(), 1u);
    ASSERT_EQ(display->listUpdateObjRecord().size(), 1u);
    ASSERT_EQ(display->listRemoveObjRecord().size(), 1u);
    EXPECT_NEAR(display->listCreateObjRecord()[0].msgTime, updateAt - 0.5, 1e-4);
    EXPECT_NEAR(display->listUpdateObjRecord()[0].msgTime, updateAt, 1e-4);
    // The record holds the whole list with its leading type, so the damage value -250 sits at
    // index 2.
    const auto items = display->listCreateObjRecord()[0].objData.unbox<std::vector<Value>>();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    EXPECT_EQ((*items)[2].toString(), "-250");

    // The list is refused before it is recorded, so a replay does not meet a command that threw
    // the first time.
    EXPECT_THROW(WorldSceneMgr::CreateGameObj(list({Value(5), Value(1)})), std::invalid_argument);
    EXPECT_EQ(display->listCreateObjRecord().size(), 1u) << "a refused list is not kept";
}

TEST_F(Records, NothingIsKeptWithoutTheDisplayComponent) {
    // With the component gone its instance is null, and the twins must carry on without a place to
    // record.
    destroyImmediate(display->gameObject());
    EXPECT_EQ(ActorDisplayMgr::Instance(), nullptr);
    EXPECT_NO_THROW(WorldSceneMgr::CreateGameObj(damageList(999)));
}

TEST_F(Records, ABattleStartEmptiesThem) {
    WorldSceneMgr::CreateGameObj(damageList(999));
    WorldSceneMgr::RemoveGameObj(removeList(999));
    // A start empties the records, so those kept afterwards belong to the new battle.
    WorldSceneMgr::StartBattle();
    EXPECT_TRUE(display->listCreateObjRecord().empty());
    EXPECT_TRUE(display->listRemoveObjRecord().empty());
}

TEST_F(Records, AFullListWarnsOnceAndKeepsNoMore) {
    display->recordCap = 3;
    // Six commands against a bound of 3: three are kept, three are dropped, and only the first
    // drop warns.
    for (int i = 0; i < 6; ++i) WorldSceneMgr::CreateGameObj(damageList(999));
    EXPECT_EQ(display->listCreateObjRecord().size(), 3u);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("ActorDisplayMgr: the create record list is full (3); later commands are not recorded"));
    WorldSceneMgr::RemoveGameObj(removeList(999));
    EXPECT_EQ(display->listRemoveObjRecord().size(), 1u) << "each list has its own bound";
    display->ClearRecords();
    // After clearing, three of the four fit again and the fourth warns, which brings the total to
    // two.
    for (int i = 0; i < 4; ++i) WorldSceneMgr::CreateGameObj(damageList(999));
    EXPECT_EQ(log.count(LogLevel::Warning), 2u) << "warned again once emptied and full again";
}

TEST_F(Records, TheDefaultBoundIsAHundredThousandAList) {
    EXPECT_EQ(ActorDisplayMgr().recordCap, 100000u);
}

// The replay is timed from the first create record and records itself again.
TEST_F(Records, AReplayKeepsTheRecordedDistances) {
    WorldSceneMgr::CreateGameObj(damageList(999));
    seconds(0.5);
    WorldSceneMgr::RemoveGameObj(removeList(999));
    seconds(2);
    // The replay sends its commands through the same twins, so each one replayed adds a record. A
    // list growing from 1 to 2 is how the test sees that a command has run.
    display->PlayBattleRecord();
    seconds(0.2);
    EXPECT_EQ(display->listCreateObjRecord().size(), 2u) << "the first create at once";
    EXPECT_EQ(display->listRemoveObjRecord().size(), 1u);
    seconds(0.5);
    // By now 0.7 seconds of replay have passed, beyond the recorded gap of 0.5; at the check
    // before, only 0.2 had.
    EXPECT_EQ(display->listRemoveObjRecord().size(), 2u) << "the remove half a second later";
}

TEST_F(Records, AReplayWithoutCreateRecordsTimesTheOthersFromZero) {
    seconds(1);
    WorldSceneMgr::UpdateGameObj(updateList(999));
    const float at = display->listUpdateObjRecord()[0].msgTime;
    ASSERT_GT(at, 0.9f);
    display->PlayBattleRecord();
    // With no create record to count from, the wait is the record's full game time. The two checks
    // lie 0.2 seconds before and after it.
    seconds(at - 0.2);
    EXPECT_EQ(display->listUpdateObjRecord().size(), 1u) << "not before its own game time";
    seconds(0.4);
    EXPECT_EQ(display->listUpdateObjRecord().size(), 2u);
}

TEST_F(Records, AReplayAppliesTheCommandsAgain) {
    WorldSceneMgr::StartBattle();
    CreateBattleObjectStruct r;
    r.Id = 101;
    r.respawn = 1;
    r.campType = CharacterCampType::Friendly;
    r.cfgId = 42;
    WorldSceneMgr::CreateGameObj(list({Value(1), boxed(r)}));
    seconds(0.5);
    // The unit is removed before the replay starts. Were it still there, the replayed creation
    // would meet a repeated id and make nothing, and the test could not tell the two apart.
    WorldSceneMgr::RemoveGameObj(list({Value(1), boxed(RemoveObjectStruct{101, 0})}));
    ASSERT_EQ(WorldSceneMgr::GetCharacterUnit(101), nullptr);
    display->PlayBattleRecord();
    seconds(0.05);
    EXPECT_NE(WorldSceneMgr::GetCharacterUnit(101), nullptr) << "made again";
    seconds(0.5);
    EXPECT_EQ(WorldSceneMgr::GetCharacterUnit(101), nullptr) << "and removed again";
}

TEST(CirclePoint, LiesOnTheCircleTowardsTheMidpoint) {
    // The midpoint of the two ends is (2, 0, 2), so the direction from the centre (1, 0, 1) is the
    // diagonal, and radius 2 along it adds 2 / sqrt(2), about 1.414, to x and z.
    const Vector3 p = ActorDisplayMgr::GetCirclePoint({1, 0, 1}, 2, {3, 0, 1}, {1, 0, 3});
    EXPECT_NEAR(p.x, 1 + 2 / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(p.z, 1 + 2 / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-6);
}

TEST_F(Records, APartFanIsDrawnWithItsArcPoint) {
    WorldSceneMgr::ClearDebugLines();
    WorldSceneMgr::CreateDebugObj(list({Value(10), Value(3), boxed(Vector3{}), Value(2), Value(90),
                                        boxed(Vector3{2, 0, 0}), boxed(Vector3{0, 0, 2})}));
    const auto& lines = WorldSceneMgr::debugLines();
    ASSERT_EQ(lines.size(), 4u);
    // The third line ends on the arc between the edges: at radius 2 the diagonal point is 2 /
    // sqrt(2) = sqrt(2) in x and z.
    const Vector3 arc = lines[2].to;
    EXPECT_NEAR(arc.x, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(arc.z, std::sqrt(2.0f), 1e-5);
}

// Integer events and object events need different handler types, so they are collected in two
// lists, each entry with its event id. The scene manager stays subscribed beside these listeners.
struct Samples : Records {
    std::vector<std::pair<int, int>> ints;
    std::vector<std::pair<int, Value>> lists;
    void SetUp() override {
        Records::SetUp();
        for (int id : {3001, 3002, 3011, 3013})
            ZqEventMgr::Instance().Register(id, EventIntHandler::from([this, id](std::int32_t v) { ints.emplace_back(id, v); }));
        for (int id : {4101, 4103})
            ZqEventMgr::Instance().Register(id, EventObjectHandler::from([this, id](const Value& v) { lists.emplace_back(id, v); }));
    }
};

TEST_F(Samples, TheCountsAndTheSkillLaunchGoOutAsEvents) {
    display->TestCoinCount();
    display->TestBoxCount();
    display->TestSkillLaunch();
    // The order counts too: coins, boxes, then the skill launch, as called above.
    EXPECT_EQ(ints, (std::vector<std::pair<int, int>>{{3002, 321}, {3013, 321}, {3011, 1}}));
}

TEST_F(Samples, TheTimeCountComesFromTheSeededGenerator) {
    std::vector<int> first, second;
    for (auto* out : {&first, &second}) {
        // Both rounds start from the same seed and an emptied list, so equal sequences show that
        // no other source of chance is used. The values stay within 0 to 89.
        engine->random().reseed(7);
        ints.clear();
        for (int i = 0; i < 50; ++i) display->TestTimeCount();
        for (auto& [id, v] : ints) {
            EXPECT_EQ(id, 3001);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 89);
            out->push_back(v);
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(Samples, ADamageTextAndABuffReachTheTwinsAndAreRecorded) {
    display->TestDamageText(101);
    display->TestAddBuff(5, 3, 101);
    display->TestRemoveBuff(5, 101);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].first, 4101);
    EXPECT_EQ(lists[2].first, 4103);
    // The damage text and the added buff both count as creations, the removed buff as a removal,
    // which matches two 4101 events and one 4103.
    EXPECT_EQ(display->listCreateObjRecord().size(), 2u);
    EXPECT_EQ(display->listRemoveObjRecord().size(), 1u);
}

TEST_F(Samples, TheDebugShapesAreDrawn) {
    WorldSceneMgr::ClearDebugLines();
    display->TestDebugShapes();
    // One line, four sides of a rectangle and four lines of a part fan.
    EXPECT_EQ(WorldSceneMgr::debugLines().size(), 1u + 4u + 4u);
}

} // namespace
} // namespace zq
