/*
 * Runs Lua chunks against the battle scene bindings and checks both what the chunk returns and
 * what the C++ side then holds. The first fixture connects the scene manager and the event
 * bindings, so its scripts start battles, send event lists and create units. The second registers
 * the engine bindings instead and only fills records, reads enumerations and sets a shared static
 * field. Several chunks yield in the middle of their work, so records and lists have to stay
 * usable on a coroutine and across its suspension.
 */
#include "battle/scene/lua/battle_scene_lua.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/gs.h"
#include "battle/units/tests/battle_world.h"
#include "battle/units/battle_unit_registry.h"
#include "core/events/lua/events_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The scene manager subscribes to the battle logic events before a script runs, so a chunk's
// SendEvent(4101, ...) finds its receiver.
struct BattleLua : test::BattleWorld {
    lua::LuaState s;
    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        WorldSceneMgr::Connect();
        WorldSceneMgr::RegisterBattleLogicEvent();
        registerEventsLua(s);
        registerBattleSceneLua(s);
    }
    // Returns the chunk's results in order. Where a chunk ends in coroutine.resume, element 0 is
    // the resume flag, and after a failure element 1 is the error text, which is why the
    // assertions print r[1].
    std::vector<Value> run(const char* chunk) {
        auto r = s.doString(chunk);
        return r;
    }
    static std::string lastDamage() { return GS::DamageText()->Requests().requests().back(); }
};

TEST_F(BattleLua, ScriptsStartABattleAndCreateACharacterFromACoroutine) {
    // The first resume fills the record and stops at the yield, the second hands the same record
    // to CreateGameObj, so the record has to outlive the suspension. The cfgId 3000042 is read
    // back as 42.
    auto r = run(R"(
        WorldSceneMgr.StartBattle()
        local co = coroutine.create(function()
            local rec = CreateBattleObjectStruct.New()
            rec.Id = 101; rec.respawn = 1; rec.campType = 1; rec.cfgId = 3000042
            rec.position = {0.5, -3}
            coroutine.yield(1)
            WorldSceneMgr.CreateGameObj({1, rec})
            return WorldSceneMgr.OnGameBattle(), WorldSceneMgr.GetCfgId(101), WorldSceneMgr.HasCharacter(101)
        end)
        coroutine.resume(co)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_EQ(r[2].asInteger(), 42);
    EXPECT_TRUE(r[3].asFlag());
    // A position of two numbers gives x and z: in {0.5, -3} the second number is z, not y.
    EXPECT_FLOAT_EQ(WorldSceneMgr::GetCharacterUnit(101)->pos3d().z, -3);
}

TEST_F(BattleLua, EventTwinsTakeLuaArraysAlsoFromACoroutine) {
    // The same event goes out once from the main chunk and once from a coroutine. The pcall turns
    // the refused list into a false flag and a message, so the coroutine itself still ends well
    // and r[0] is true.
    auto r = run(R"(
        WorldSceneMgr.StartBattle()
        ZqEventMgr.Instance:SendEvent(4101, {5, "7", "12.7", 1})
        local co = coroutine.create(function()
            ZqEventMgr.Instance:SendEvent(4101, {5, 8, -250, "2"})
            return pcall(WorldSceneMgr.CreateGameObj, {5, 101})
        end)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_FALSE(r[1].asFlag());
    // The count takes in the leading type: {5, 101} has 2 items where a damage text needs 4.
    EXPECT_NE(r[2].toString().find("CreateGameObj: type 5 needs 4 items, got 2"), std::string::npos) << r[2].toString();
    auto& lines = GS::DamageText()->Requests().requests();
    ASSERT_GE(lines.size(), 2u);
    // Numbers written as text are accepted and a fraction is cut off, so "7" and "12.7" arrive as
    // 7 and 12.
    EXPECT_EQ(lines[lines.size() - 2], "PlayDamageText 7 12 1");
    EXPECT_EQ(lines.back(), "PlayDamageText 8 -250 2");
}

TEST_F(BattleLua, NestedListsAndGameOverAndTheCollector) {
    // Each pass drops the table of the pass before, so a running collector could free nearly all
    // of them. The count is in kilobytes, and 4000 over 200000 tables is about 20 bytes each, well
    // under what a table takes.
    auto r = run(R"(
        WorldSceneMgr.StartBattle()
        WorldSceneMgr.CreateDebugObj({10, 1, {0, 0}, {1, 2}})
        WorldSceneMgr.GameOver(1)
        local before = collectgarbage("count")
        for i = 1, 200000 do garbage = {i} end
        return WorldSceneMgr.OnGameBattle(), WorldSceneMgr.IsCurStaticState(), collectgarbage("count") - before
    )");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FALSE(r[0].asFlag());
    EXPECT_FALSE(r[1].asFlag());
    ASSERT_EQ(WorldSceneMgr::debugLines().size(), 1u);
    // The inner lists {0, 0} and {1, 2} are read as points in x and z, so the line ends at z 2.
    EXPECT_FLOAT_EQ(WorldSceneMgr::debugLines()[0].to.z, 2);
    EXPECT_GT(r[2].asNumber(), 4000) << "the collector is stopped after a start: the garbage stays";
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST_F(BattleLua, BoxedListsReadAsArraysAlsoInACoroutine) {
    // The handler runs inside CreateGameObj, so got is filled by the time the chunk returns it.
    // Comparing v[4] with nil yields a flag instead of a nil, which keeps a hole out of got and
    // lets unpack return every value.
    auto r = run(R"(
        local got = {}
        ZqEventMgr.Instance:Register(3003, function(v)
            local co = coroutine.create(function()
                coroutine.yield()
                return v[1], v[2], v[3], #v, v[4] == nil, v:ToTable()[1], v.Count
            end)
            coroutine.resume(co)
            got = {coroutine.resume(co)}
        end)
        WorldSceneMgr.CreateGameObj({7, 2, 3, "5", 10})
        return unpack(got)
    )");
    // A failed resume gives just the flag and the message, so two values are assured before r[1]
    // is printed and eight are demanded only afterwards.
    ASSERT_GE(r.size(), 2u);
    ASSERT_TRUE(r[0].asFlag()) << r[1].toString();
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[1].asInteger(), 2);
    EXPECT_EQ(r[2].asInteger(), 3);
    // The energy 5 of a total of 10 arrives as 0.5. The boxed list is indexed from 1 in Lua, so
    // this is v[3].
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 0.5);
    EXPECT_EQ(r[4].asInteger(), 3);
    EXPECT_TRUE(r[5].asFlag()) << "past the end";
    EXPECT_EQ(r[6].asInteger(), 2);
    EXPECT_EQ(r[7].asInteger(), 3);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// Connects no scene manager: these chunks build records and touch static fields without starting a
// battle.
struct BattleRecordsLua : test::BattleWorld {
    lua::LuaState s;
    void SetUp() override {
        BattleWorld::SetUp();
        registerEngineLua(s);
        registerBattleSceneLua(s);
    }
};

TEST_F(BattleRecordsLua, ScriptsFillTheSetupRecordsAndReadTheEnumerationsFromACoroutine) {
    // The player record is filled before the yield and put into the battle record after it.
    // select(2, ...) drops the resume flag, so r[0] is the first result, or the error text if the
    // coroutine failed.
    auto r = s.doString(R"(
        local co = coroutine.create(function()
            local p = ZqBattleActorProp.New()
            p.respawn = 2; p.cfgId = 42; p.crit = 0.25; p.position = Vector3.New(1, 2, 3)
            p.listSkillCfgId = {11, 12}
            p:Print()
            coroutine.yield()
            local info = ZqBattleInfo.New()
            info.battleType = 3
            info.listPlayer = {p}
            info.listEnemy = {}
            return info.battleType, #info.listPlayer, info.listPlayer[1].cfgId, info.listPlayer[1].position.z,
                info.listPlayer[1].listSkillCfgId[2], #info.listEnemy, SceneObjectType.MatAnimation,
                DamageTextSystem.DamageType.BUFF_TIP
        end)
        coroutine.resume(co)
        return select(2, coroutine.resume(co))
    )");
    ASSERT_EQ(r.size(), 8u) << (r.empty() ? "" : r[0].toString());
    EXPECT_EQ(r[0].asInteger(), 3);
    EXPECT_EQ(r[1].asInteger(), 1);
    EXPECT_EQ(r[2].asInteger(), 42);
    EXPECT_FLOAT_EQ(static_cast<float>(r[3].asNumber()), 3);
    // Skill lists keep Lua's counting from 1 when read back: element 2 of {11, 12} is 12.
    EXPECT_EQ(r[4].asInteger(), 12);
    EXPECT_EQ(r[5].asInteger(), 0);
    EXPECT_EQ(r[6].asInteger(), 15);
    EXPECT_EQ(r[7].asInteger(), 7);
}

TEST_F(BattleRecordsLua, TheCameraViewIsSharedWithTheHeadBarsAndAnUpdateRecordPrintsItself) {
    auto r = s.doString(R"(
        local co = coroutine.create(function()
            local before = ZqBattleUtil.cameraViewType
            ZqBattleUtil.cameraViewType = 2
            local u = UpdateBattleObjectStruct.New()
            u.Id = 101; u.Type = 1; u.state = 1
            coroutine.yield()
            return before, tostring(u)
        end)
        coroutine.resume(co)
        return select(2, coroutine.resume(co))
    )");
    ASSERT_EQ(r.size(), 2u) << (r.empty() ? "" : r[0].toString());
    EXPECT_EQ(r[0].asInteger(), 1);
    // The script's write is read from the C++ registry, which shows that both sides use one value
    // and not a copy held by the Lua state.
    EXPECT_EQ(BattleUnitRegistry::Instance().cameraViewType, 2);
    // The enumerations print by name, with the enumerator's own spelling, and the actorId that was
    // not set prints as 0.
    EXPECT_EQ(r[1].toString(), "Id: 101, Type: Position, state: Runing, actorId: 0");
}

} // namespace
} // namespace zq
