/*
 * Checks how the client finds, loads and talks to the battle core library, from a missing file,
 * through a module without the needed entry point, to the real core. Each test names a modules
 * folder first, because the calls that follow look for the library there. In the last test Lua
 * scripts emit records into the core's buffer and a flush carries them to the handlers set in
 * RWCData::Commands().
 */
#include "battle/intake/battle_p_invoke.h"
#include "battle/intake/rwc_data.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zq {
namespace {

class BattlePInvokeTest : public ::testing::Test {
protected:
    void SetUp() override { resetSingletons(); }
    // Handlers set in a test capture its locals by reference; the reset drops them before anything
    // can call them again.
    void TearDown() override { resetSingletons(); }
    Engine engine;
    LogCapture log;
};

TEST_F(BattlePInvokeTest, TheCoreIsLookedForInTheModulesFolderThenOnTheSystemPath) {
    char exe[4096] = {};
    // readlink writes no terminator, so one byte of the zeroed array is held back to end the
    // string.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // Two steps up from the executable: /a/bin/test gives /a/modules.
    const auto folder = std::filesystem::path(exe).parent_path().parent_path() / "modules";
    EXPECT_EQ(BattlePInvoke::LibraryCandidates(),
              (std::vector<std::string>{(folder / "libBattleCore.so").lexically_normal().string(),
                                        "libBattleCore.so"}));
    BattlePInvoke::SetModulesFolder("/opt/zq/modules");
    EXPECT_EQ(BattlePInvoke::LibraryCandidates(),
              (std::vector<std::string>{"/opt/zq/modules/libBattleCore.so", "libBattleCore.so"}));
}

TEST_F(BattlePInvokeTest, WithoutTheCoreOneErrorLineNamesTheFilesTriedAndNothingRuns) {
    test_support::TempDir dir("zq-battlecore");
    BattlePInvoke::SetModulesFolder(dir.path().string());
    lua::LuaState state;
    // Without the core initFunc returns -1 to its caller instead of raising a Lua error; with the
    // core present it returns 0.
    EXPECT_EQ(BattlePInvoke::initFunc(state.L()), -1);
    BattlePInvoke::Init();
    // Four calls in a row need the core here, yet one error line is expected: the failed load is
    // reported once, not per frame.
    BattlePInvoke::FlushCPackBuffer();
    BattlePInvoke::FlushCPackBuffer();
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("BattleCore: the battle core was not loaded (tried ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(dir.path().string() + "/libBattleCore.so"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("libBattleCore.so: cannot open shared object file"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("; the client runs without battles"), std::string::npos) << errors[0];
}

TEST_F(BattlePInvokeTest, AnEntryPointTheLibraryLacksIsReportedOnce) {
    // A module that loads but is not the core.
    test_support::TempDir dir("zq-battlecore");
    // The probe takes the core's file name, so the first candidate loads and the failure moves on
    // to the entry point lookup.
    std::filesystem::copy_file(ZQ_PROBE_MODULE, dir.path() / "libBattleCore.so");
    BattlePInvoke::SetModulesFolder(dir.path().string());
    BattlePInvoke::FlushCPackBuffer();
    BattlePInvoke::FlushCPackBuffer();
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        (std::vector<std::string>{"BattleCore: " + (dir.path() / "libBattleCore.so").string() +
                                  " has no entry point PopCPackBufferMac; the client goes on without it"}));
}

// The real core: scripts emit, the drain reads, a handler's script emits
// again while the buffer is being read.
TEST_F(BattlePInvokeTest, TheCoresRecordsReachTheHandlersAndWhatHandlersEmitWaitsAFrame) {
    BattlePInvoke::SetModulesFolder(ZQ_BATTLECORE_DIR);
    lua::LuaState state;
    ASSERT_EQ(BattlePInvoke::initFunc(state.L()), 0);
    BattlePInvoke::Init();
    std::vector<std::string> seen;
    auto& c = RWCData::Commands();
    c.ResetChar = [&](const battle_records::ResetChar& r) {
        // Record 1 emits 500 more while record 2 is still unread. If those landed in the buffer
        // under the walk, record 2 could be lost or the new ones read too early.
        seen.push_back("ResetChar " + std::to_string(r.id));
        // Grows the core's buffer many times over while this one is read.
        if (r.id == 1) state.doString("for i = 1, 500 do BattleCore.Emit('ResetChar', 1000 + i, 0) end");
    };
    c.CreateDamageText = [&](const battle_records::CreateDamageText& r) {
        seen.push_back("CreateDamageText " + std::to_string(r.charId) + " " + std::to_string(r.damage));
    };
    state.doString("BattleCore.Emit('ResetChar', 1, 0) BattleCore.Emit('ResetChar', 2, 0)\n"
                   "BattleCore.EmitNow('CreateDamageText', 101, -250, 1)");
    EXPECT_EQ(seen, (std::vector<std::string>{"CreateDamageText 101 -250"})) << "at once, during the call";
    BattlePInvoke::FlushCPackBuffer();
    // One immediate record plus the two emitted ones; the 500 are not among them.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "ResetChar 1");
    EXPECT_EQ(seen[2], "ResetChar 2") << "the buffer being read stayed as it was";
    seen.clear();
    BattlePInvoke::FlushCPackBuffer();
    // The second flush delivers the waiting records in the order of emission, ids 1000 + 1 to 1000
    // + 500.
    ASSERT_EQ(seen.size(), 500u);
    EXPECT_EQ(seen.front(), "ResetChar 1001");
    EXPECT_EQ(seen.back(), "ResetChar 1500");
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace zq
