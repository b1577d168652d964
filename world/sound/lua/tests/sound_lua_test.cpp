/*
 * Runs Lua scripts against a live sound manager and checks from C++ both the values the scripts
 * return and the state they leave behind. Each test registers the engine, util and sound bindings
 * on a new Lua state in that order, as the sound rows build on the other two. No frame passes
 * while a script runs, so loads it starts are still pending when it returns, and settle() brings
 * them in.
 */
#include "core/util/lua/util_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "world/sound/lua/sound_lua.h"
#include "world/sound/tests/sound_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using test::SoundWorld;

// The scripts play, switch, fade and record through the manager, in the
// main chunk and inside a coroutine.
TEST_F(SoundWorld, TheScriptsReachTheManagerAlsoFromACoroutine) {
    lua::LuaState s;
    registerEngineLua(s);
    registerUtilLua(s);
    registerSoundLua(s);
    // The fifteen results are seven values from the direct call, then the flag from
    // coroutine.resume, then seven from the coroutine, so r[7] is the flag and r[8] to r[14]
    // repeat r[0] to r[6]. The explicit bounds of unpack ask for fifteen even if the coroutine
    // fails early.
    auto r = s.doString(R"(
        local function use()
            local m = ZqSoundMgr.instance
            m.tarFactor = 0.5
            m.sfxVolumePercent = 0.5
            m:PlayBgm("bgm_a")
            m:PlayESfx("amb")
            local first = m:PlaySfx("click")
            m:PreLoadSound({"hit"}, function() end)
            m:PlayBgmAndEnvChange()
            m:PlayBgmAndESfx("bgm_a", nil, true)
            m:PauseAllSfx(); m:ResumeAllSfx(); m:StopAllSfx(); m:SetMute(false)
            m:StartRecord(); m:StopRecord()
            local text = m:GetBase64String()
            m:PlayRecord(nil)
            ZqUtil.PlaySfx(0)
            return first == nil, m.isBgmOn, m.sfxVolumePercent, m.tarFactor, m:HasMic(), m:GetBgmLen(), type(text) == "string"
        end
        local both = {use()}
        for _, v in ipairs({coroutine.resume(coroutine.create(use))}) do table.insert(both, v) end
        return unpack(both, 1, 15)
    )");
    ASSERT_EQ(r.size(), 15u);
    EXPECT_TRUE(r[0].asFlag()) << "the first play waits for its download";
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 0.5);
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 0.5);
    EXPECT_TRUE(r[4].asFlag());
    EXPECT_TRUE(r[7].asFlag()) << "the coroutine ran without an error";
    // The direct call already put "click" on the loading list, so this second request starts no
    // load and gets null.
    EXPECT_TRUE(r[8].asFlag()) << "still loading inside the coroutine";
    EXPECT_TRUE(r[14].asFlag()) << "a stopped recording still gives its (silent) text";
    settle();
    // "click" gets its record from the play, "hit" from the preload alone.
    EXPECT_EQ(mgr->pool().count("click"), 1u);
    EXPECT_EQ(mgr->pool().count("hit"), 1u);
    EXPECT_TRUE(mgr->IsBgmPlaying());
}


// A record's three object lists as the scripts read them, in the main chunk
// and inside a coroutine: one object per play still sounding, paused ones
// marked, each with its life time.
TEST_F(SoundWorld, TheScriptsReadARecordsObjectLists) {
    lua::LuaState s;
    registerEngineLua(s);
    registerUtilLua(s);
    registerSoundLua(s);
    s.doString("ZqSoundMgr.instance:PlaySfx('click')");
    settle();
    auto r = s.doString(R"(
        local m = ZqSoundMgr.instance
        local function read()
            local info = m:PlaySfx("click")
            m:PlaySfx("click")
            m:PauseAllSfx()
            local objects, times, paused = info.listSfxObject, info.listLifeTime, info.listIsPause
            m:ResumeAllSfx()
            return #objects, objects[1].name, #times, times[1] > 0, #paused, paused[1], info.listIsPause[1]
        end
        local a = {read()}
        local ok, n = coroutine.resume(coroutine.create(read))
        return a[1], a[2], a[3], a[4], a[5], a[6], a[7], ok, n
    )");
    ASSERT_EQ(r.size(), 9u);
    // This is the live record, read after the coroutine made two more plays. If the main chunk
    // counted N objects, the record now has N + 2, which is also what the coroutine counted.
    const auto* info = mgr->pool().at("click").get();
    EXPECT_EQ(r[0].asInteger(), static_cast<std::int64_t>(info->listSfxObject.size() - 2))
        << "the lists as they were two plays ago";
    EXPECT_EQ(r[1].toString(), info->listSfxObject[0]->name());
    EXPECT_EQ(r[2].asInteger(), r[0].asInteger());
    EXPECT_TRUE(r[3].asFlag());
    EXPECT_EQ(r[4].asInteger(), r[0].asInteger());
    EXPECT_TRUE(r[5].asFlag()) << "paused";
    // The script kept its first list in a local, which still says paused, and read the field again
    // after resuming.
    EXPECT_FALSE(r[6].asFlag(true)) << "resumed: a fresh copy";
    EXPECT_TRUE(r[7].asFlag());
    EXPECT_EQ(r[8].asInteger(), static_cast<std::int64_t>(info->listSfxObject.size()));
}

} // namespace
} // namespace zq
