/*
 * Tests how Lua code runs inside the engine's frame loop: beats fired by a looper component,
 * routines started with StartCoroutine, and handles to engine objects. The fixture gives a looper
 * on a host object the Lua state; a test then loads a script, usually calls engine.step to pass
 * frames, and reads back what the script recorded. That record is often a global Lua table named
 * log, joined into one string.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/lua/lua_looper.h"
#include "platform/engine/lua/lua_routine_host.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq::lua {
namespace {

class EngineHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineLua(state);
        state.start();
        host = &GameObject::create("host");
        looper = &host->addComponent<LuaLooper>();
        looper->setState(state);
    }
    std::string log(const char* table = "log") {
        auto r = state.doString(std::string("return table.concat(") + table + ", ',')");
        // An empty result, or a first value that is not text, gives an empty string instead of a
        // bad dereference.
        return r.empty() || !r[0].asText() ? "" : *r[0].asText();
    }
    // Declared before state, and so destroyed after it. host and looper below are plain pointers
    // that own nothing.
    Engine engine;
    LuaState state;
    GameObject* host = nullptr;
    LuaLooper* looper = nullptr;
};

TEST_F(EngineHostTest, TheLooperDrivesTheBeatsWithTheFrameTimes) {
    engine.time().setTimeScale(0.5f);
    engine.time().setFixedDeltaTime(0.25f);
    state.doString(R"(
        log = {}
        UpdateBeat:Add(function(dt, unscaled) log[#log + 1] = string.format("u%.2f/%.2f", dt, unscaled) end)
        LateUpdateBeat:Add(function(dt) log[#log + 1] = string.format("l%.2f", dt) end)
        FixedUpdateBeat:Add(function(step) log[#log + 1] = string.format("f%.2f", step) end)
    )");
    // Half a second at a scale of 0.5 gives a scaled dt of 0.25, which also fills one fixed step
    // of 0.25.
    engine.step(0.5);
    std::string frame = log();
    EXPECT_NE(frame.find("u0.25/0.50"), std::string::npos) << frame;
    EXPECT_NE(frame.find("l0.25"), std::string::npos) << frame;
    EXPECT_NE(frame.find("f0.25"), std::string::npos) << frame;
    EXPECT_LT(frame.find("u0.25"), frame.find("l0.25")) << "late beats follow the update beats";
}

TEST_F(EngineHostTest, RoutinesFromLuaRunOnTheHost) {
    registerRoutineHost(state, *looper);
    state.doString(R"(
        log = {}
        id = StartCoroutine(function(tag)
            log[#log + 1] = tag
            Yield()
            log[#log + 1] = "frame"
            WaitForSeconds(1)
            log[#log + 1] = "second"
        end, "begin")
        other = StartCoroutine(function() WaitForSeconds(0.1) log[#log + 1] = "never" end)
        StopCoroutine(other)
    )");
    EXPECT_EQ(log(), "begin") << "runs at once up to its first wait";
    engine.step(0.1);
    EXPECT_EQ(log(), "begin,frame");
    // Twelve steps make 1.2 seconds, which passes the wait of 1 second with room for rounding in
    // the repeated 0.1. The stopped routine would also have logged "never" by now.
    for (int i = 0; i < 12; ++i) engine.step(0.1);
    EXPECT_EQ(log(), "begin,frame,second");
}

TEST_F(EngineHostTest, StopCoroutineWithoutARoutineIdDoesNothing) {
    registerRoutineHost(state, *looper);
    // The list covers negative, zero, fractional, NaN (0/0), infinite, huge and textual ids, and a
    // number well above the id just returned.
    state.doString(R"(
        log = {}
        id = StartCoroutine(function() Yield() log[#log + 1] = "ran" end)
        for _, bad in ipairs({-1, 0, 0.5, 0/0, 1/0, -1/0, 1e300, "x", id + 1000}) do StopCoroutine(bad) end
        StopCoroutine()
    )");
    engine.step(0.1);
    EXPECT_EQ(log(), "ran") << "no stray id stopped the routine";
}

TEST_F(EngineHostTest, ARoutineErrorIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    registerRoutineHost(state, *looper);
    state.doString(R"(
        log = {}
        StartCoroutine(function() Yield() error("routine broke") end)
        StartCoroutine(function() Yield() Yield() log[#log + 1] = "fine" end)
    )");
    // The first step raises the error. The other routine needs a second step to get past its two
    // yields, so "fine" shows that it outlived the failure.
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(log(), "fine");
    EXPECT_TRUE(capture.contains("routine broke"));
}

TEST_F(EngineHostTest, DestroyedObjectsReadAsNil) {
    GameObject& target = GameObject::create("target");
    state.doString("function keep(o) held = o return o.name, o.activeSelf end");
    auto r = *state.callFunction("keep", {Value(target.weak_from_this().lock())});
    EXPECT_EQ(r[0], Value("target"));
    EXPECT_TRUE(r[1].asFlag());
    // The Lua global held keeps its handle after this, but the object is gone: IsNull reports
    // true, and a field read raises an error that pcall turns into false plus a message.
    destroyImmediate(target);
    auto after = state.doString("return IsNull(held), pcall(function() return held.activeSelf end)");
    EXPECT_TRUE(after[0].asFlag());
    EXPECT_FALSE(after[1].asFlag());
    EXPECT_NE(after[2].toString().find("the GameObject has been destroyed"), std::string::npos)
        << after[2].toString();
}

TEST_F(EngineHostTest, NothingRunsOnceTheStateIsClosed) {
    state.doString("count = 0 UpdateBeat:Add(function() count = count + 1 end)");
    engine.step(0.1);
    EXPECT_EQ(state.doString("return count")[0].asInteger(), 1);
    state.close();
    // Closing the state has also detached it from the looper, which had been given it in SetUp.
    EXPECT_FALSE(looper->hasState());
    engine.step(0.1); // must not touch the closed state
}

} // namespace
} // namespace zq::lua
