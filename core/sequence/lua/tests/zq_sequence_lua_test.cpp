/*
 * Drives sequences from Lua scripts through engine steps of 1/64 s and checks in which frame each
 * callback ran. The fixture makes the manager component, binds the sequence classes into a Lua
 * state, and gives the scripts a note function and a global frame counter. steps raises that
 * counter before stepping the engine, so a callback sees the number of the frame it runs in. log
 * hands back the collected entries and empties the list, so each expectation covers just the time
 * since the previous one.
 */
#include "core/common/singleton_registry.h"
#include "core/sequence/lua/sequence_lua.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

class SequenceLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        mgr = &GameObject::create("root").addComponent<ZqSequenceMgr>();
        registerSequenceLua(s);
        // note(...) records its arguments with the frame it ran in.
        s.doString(R"(
            log = {}
            function note(...)
                local t = {}
                for i = 1, select('#', ...) do t[i] = tostring(select(i, ...)) end
                log[#log + 1] = table.concat(t, ' ') .. '@' .. frame
            end
            frame = 0
        )");
    }
    void TearDown() override { resetSingletons(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            s.doString("frame = frame + 1");
            engine.step(1.0 / 64);
        }
    }
    std::string log() {
        auto r = s.doString("local out = table.concat(log, ',') log = {} return out");
        return *r[0].asText();
    }

    Engine engine;
    ZqSequenceMgr* mgr = nullptr;
    lua::LuaState s;
};

TEST_F(SequenceLuaTest, LuaCallbacksFireAtTheirDelays) {
    s.doString(R"(
        local seq = ZqSequenceMgr.instance:CreateSequence()
        seq:Add(0.25, function(p) note('quarter', p[1], p[2]) end, {'a', 7})
        seq:Add(0.5, function(p) note('half', p) end)
        seq:Add(0.75, ZqSequenceCallback(function() note('object') end))
        seq:Start(false, 0, -1)
        held = seq
    )");
    // A delay of 0.25 s is 16 steps and an item fires only once the time is past it, hence frame
    // 17; 0.5 s gives 33 and 0.75 s gives 49.
    steps(60);
    EXPECT_EQ(log(), "quarter a 7@17,half nil@33,object@49");
    EXPECT_EQ(mgr->SequenceCount(), 0u) << "a one-shot leaves the manager";
}

TEST_F(SequenceLuaTest, LoopsPauseAndStopFromTheScripts) {
    s.doString(R"(
        loop = ZqSequenceMgr.instance:CreateSequence()
        loop:Add(0.25, function() note('tick') if frame > 40 then loop:Pause() end end)
        loop:Start(true, 0.25, -1)
    )");
    steps(120);
    // 17, then every 33 frames (0.25 s interval + 0.25 s delay, strictly after).
    EXPECT_EQ(log(), "tick@17,tick@50");
    // The next cycle began at 50, before the pause: due 33 frames after Continue.
    s.doString("loop:Continue()");
    steps(40);
    EXPECT_EQ(log(), "tick@153");
    // The tick at 153 paused the loop again, yet a paused sequence stays in the list until Stop
    // takes it out.
    s.doString("loop:Stop()");
    EXPECT_EQ(mgr->SequenceCount(), 0u);
}

TEST_F(SequenceLuaTest, TheManagerAndSequencesMadeAlone) {
    auto r = s.doString(R"(
        local alone = ZqSequence()
        alone:Add(0, function() note('alone') end)
        alone:Start()
        local m = ZqSequenceMgr.instance
        m:RemoveFromList(alone)
        m:RemoveFromList(nil)
        ZqSequenceMgr.instance = nil
        local cleared = ZqSequenceMgr.instance == nil
        ZqSequenceMgr.instance = m
        return cleared, ZqSequenceMgr.instance == m, pcall(function() alone:Add(1, nil) end)
    )");
    // The results are the two comparisons, then pcall's success flag and its error message.
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_FALSE(r[2].asFlag()) << "Add needs a callback";
    EXPECT_NE(r[3].toString().find("callback"), std::string::npos) << r[3].toString();
    // With delay 0 it would have fired in the first of these frames had the manager held it.
    steps(3);
    EXPECT_EQ(log(), "") << "only explicit Update calls advance it";
    EXPECT_EQ(mgr->SequenceCount(), 0u);
}

TEST_F(SequenceLuaTest, AnExplicitUpdateUsesTheFrameTime) {
    s.doString(R"(
        alone = ZqSequence()
        alone:Add(0.01, function() note('alone') end)
        alone:Start()
    )");
    // The step sets the frame time that Update without arguments reads: 1/64 s, about 0.0156, is
    // already past the delay of 0.01.
    steps(1);
    s.doString("alone:Update()");
    EXPECT_EQ(log(), "alone@1");
}

} // namespace
} // namespace zq
