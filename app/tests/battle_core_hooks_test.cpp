/*
 * Runs a Lua host with the battle core connected and checks that records emitted by scripts arrive
 * at the intake, both through the buffer and directly.
 */
#include "app/battle_core_hooks.h"
#include "battle/intake/battle_p_invoke.h"
#include "battle/intake/rwc_data.h"
#include "core/lua/lua_manager.h"
#include "core/lua/testing/lua_host_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq::app {
namespace {

class BattleCoreHooksTest : public test_support::LuaHostFixture {
protected:
    BattleCoreHooksTest() : LuaHostFixture("zq-battle-hooks", {}) {}
    // These hooks are static and would outlast this test's host, so they are cleared before the
    // fixture is torn down.
    void TearDown() override {
        LuaManager::battleInitFunc = nullptr;
        LuaManager::battleInit = nullptr;
        LuaHostFixture::TearDown();
    }
};

TEST_F(BattleCoreHooksTest, TheHostsStateGetsTheCoreWhoseRecordsReachTheIntake) {
    // The core, the receiver and the script are all in place before startHost(), since the script
    // emits its record during the start.
    connectBattleCore(ZQ_BATTLECORE_DIR);
    std::vector<int> ids;
    RWCData::Commands().ResetChar = [&](const battle_records::ResetChar& r) { ids.push_back(r.id); };
    script(package(), "Lua/Main.lua", "BattleCore.Emit('ResetChar', 42, 1)");
    LuaManager& host = startHost();
    EXPECT_TRUE(BattlePInvoke::Inited()) << "the host's start handed the core its record callback";
    // Record 42 is expected after this flush, whereas 43 below must arrive without one.
    BattlePInvoke::FlushCPackBuffer();
    EXPECT_EQ(ids, (std::vector<int>{42}));
    host.luaState->doString("BattleCore.EmitNow('ResetChar', 43, 1)");
    EXPECT_EQ(ids, (std::vector<int>{42, 43})) << "at once, through the callback";
}

} // namespace
} // namespace zq::app
