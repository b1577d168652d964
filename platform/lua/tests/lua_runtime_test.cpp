/*
 * Checks the Lua runtime that scripts use for per-frame events and timed coroutines. Each test
 * starts a state, registers listeners or routines from a script, and then plays the host's part by
 * calling the zq.beats functions or the event itself. Scripts append to a log table, which is
 * joined and compared as one string, so both the calls and their order are checked. Errors from
 * protected listeners are looked for in the captured C++ log.
 */
#include "platform/base/log.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq::lua {
namespace {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    // Returns the first result as text. No result and a first result without text both give an
    // empty string, so an expected empty string could not tell them apart.
    std::string text(const std::string& code) {
        auto r = s.doString(code);
        return r.empty() || !r[0].asText() ? "" : *r[0].asText();
    }
    // Stands for one frame: the first value is the scaled time step and the second the unscaled
    // one. Routines waiting for frames or time move forward through this call.
    void update(double dt, double unscaled) {
        s.callFunction("zq.beats.update", {Value(dt), Value(unscaled)});
    }
    LuaState s;
};

TEST_F(RuntimeTest, BeatsReceiveTheFrameTimes) {
    // Tick is added together with owner, which is passed back as its first argument, self;
    // listeners added without an owner get the times alone.
    s.doString(R"(
        log = {}
        local owner = {tag = "owner"}
        function owner:Tick(dt, unscaled) log[#log + 1] = string.format("%s %.2f %.2f", self.tag, dt, unscaled) end
        UpdateBeat:Add(owner.Tick, owner)
        UpdateBeat:Add(function(dt, unscaled) log[#log + 1] = string.format("plain %.2f %.2f", dt, unscaled) end)
        LateUpdateBeat:Add(function(dt, unscaled) log[#log + 1] = string.format("late %.2f %.2f", dt, unscaled) end)
        FixedUpdateBeat:Add(function(step) log[#log + 1] = string.format("fixed %.2f", step) end)
    )");
    update(0.25, 0.5);
    // No times are passed here, yet the late listener expects 0.25 and 0.50, so they come from the
    // update before it and the order of the two calls matters.
    s.callFunction("zq.beats.lateUpdate");
    s.callFunction("zq.beats.fixedUpdate", {Value(0.02)});
    EXPECT_EQ(text("return table.concat(log, '|')"),
              "owner 0.25 0.50|plain 0.25 0.50|late 0.25 0.50|fixed 0.02");
    // Read after all three calls: the fixed step of 0.02 has not replaced deltaTime, and the frame
    // count is 1 because only update counts a frame.
    EXPECT_EQ(
        text("return string.format('%.2f %.2f %d', Time.deltaTime, Time.unscaledDeltaTime, Time.frameCount)"),
        "0.25 0.50 1");
}

TEST_F(RuntimeTest, ListenersChangedDuringARun) {
    s.doString(R"(
        log = {}
        local ev = event("test")
        local function b() log[#log + 1] = "b" end
        local function c() log[#log + 1] = "c" end
        local function a()
            log[#log + 1] = "a"
            ev:Remove(b)       -- removed before its turn: not called
            ev:Add(c)          -- added: called from the next run on
        end
        ev:Add(a) ev:Add(b)
        ev()
        log[#log + 1] = "/"
        ev:Remove(a)
        ev()
        testEvent = ev
    )");
    // The first run logs a, skips the removed b and leaves the new c for later; after the slash a
    // is removed too, and the second run calls c.
    EXPECT_EQ(text("return table.concat(log)"), "a/c");
    // Only c is left, which shows that removed listeners leave the list and are not merely
    // skipped.
    EXPECT_EQ(s.doString("return testEvent:Count()")[0].asInteger(), 1);
}

TEST_F(RuntimeTest, AFailingListenerIsLoggedAndTheOthersRun) {
    LogCapture log;
    s.doString(R"(
        ran = 0
        UpdateBeat:Add(function() error("listener broke") end)
        UpdateBeat:Add(function() ran = ran + 1 end)
    )");
    update(0.1, 0.1);
    update(0.1, 0.1);
    // The second listener runs in both frames although the one before it fails each time; the
    // failing listener also stays registered, giving one error per frame.
    EXPECT_EQ(s.doString("return ran")[0].asInteger(), 2);
    ASSERT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains("event UpdateBeat: "));
    EXPECT_TRUE(log.contains("listener broke"));
}

// One protected run covers all of an event's listeners: errors resume after
// the listener that failed, each listener sees exactly the arguments given
// (however many), and runs nested in a listener, removals, re-adds and
// clears inside a run keep their meaning.
TEST_F(RuntimeTest, EventRunsKeepTheirMeaningUnderErrorsNestingAndChanges) {
    LogCapture log;
    // The argument lists run from empty to five values, so a fixed number of forwarded arguments
    // would show up in the select counts or in the fifth value. The failing listeners sit between
    // working ones, so the run has to resume twice.
    s.doString(R"(
        log = {}
        local function note(s) log[#log + 1] = s end
        local ev = event("safe")
        local owner = {tag = "o"}
        ev:Add(function(self, ...) note(self.tag .. select("#", ...)) end, owner)
        ev:Add(function(...) note("p" .. select("#", ...)) end)
        ev:Add(function() error("first failure") end)
        ev:Add(function(a, b, c, d, e) note("v" .. tostring(e)) end)
        ev:Add(function() error("second failure") end)
        ev:Add(function(a) note("last" .. tostring(a)) end)
        for _, args in ipairs({{}, {1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5}}) do
            ev(unpack(args))
            note("|")
        end

        -- Nested: a listener runs the same event again once; removals and
        -- a clear inside a run.
        local nested = event("nested")
        local depth = 0
        local later = nested:CreateListener(function() note("later") end)
        nested:Add(function()
            depth = depth + 1
            note("n" .. depth)
            if depth == 1 then nested() end
        end)
        nested:Add(function() note("x" .. depth) end)
        nested()
        note("|")
        local gone
        local sweep = event("sweep")
        sweep:Add(function() note("s1") sweep:RemoveListener(gone) sweep:AddListener(later) end)
        gone = sweep:Add(function() note("gone") end)
        sweep:Add(function() note("s3") end)
        sweep()
        sweep()
        note("|")
        local clearing = event("clear")
        clearing:Add(function() note("c1") clearing:Clear() end)
        clearing:Add(function() note("c2") end)
        clearing()
        clearing()
        note(tostring(clearing:Count()))
        note("|")
        local unsafe = event("unsafe", false)
        unsafe:Add(function() note("u1") end)
        unsafe:Add(function() error("stops the run") end)
        unsafe:Add(function() note("u3") end)
        note(tostring(pcall(unsafe)))
        unsafe:Remove(unsafe.list[2].func)
        unsafe()
    )");
    // In the nested part the inner run prints n2 x2 and the outer run then continues with x2, as
    // depth is already 2. In the sweep, gone is dropped before its turn and later first runs in
    // the second pass. The event created with false is not protected: pcall sees the failure and
    // u3 is reached only after the failing listener is removed.
    EXPECT_EQ(text("return table.concat(log, ' ')"),
              "o0 p0 vnil lastnil | o1 p1 vnil last1 | o2 p2 vnil last1 | o3 p3 vnil last1 | "
              "o5 p5 v5 last1 | n1 n2 x2 x2 | s1 s3 s1 s3 later | c1 0 | u1 false u1 u3");
    // The failure in the unprotected event goes to its caller and adds no line to the log, so the
    // count stays at 2 * 5 = 10.
    EXPECT_EQ(log.count(LogLevel::Error), 10u) << "two failures in each of the five runs";
    EXPECT_TRUE(log.contains("event safe: "));
    EXPECT_TRUE(log.contains("second failure"));
}

TEST_F(RuntimeTest, LuaRoutinesWaitForFramesAndGameTime) {
    // start runs the routine at once up to its first wait and passes the extra argument on as tag.
    // The second routine is stopped while it waits, so its log line must not appear in any later
    // check.
    s.doString(R"(
        log = {}
        co = coroutine.start(function(tag)
            log[#log + 1] = tag .. " start"
            coroutine.step()
            log[#log + 1] = "after one frame"
            coroutine.wait(0.5)
            log[#log + 1] = "after half a second"
        end, "r")
        stopped = coroutine.start(function() coroutine.step(2) log[#log + 1] = "never" end)
        coroutine.stop(stopped)
    )");
    EXPECT_EQ(text("return table.concat(log, ',')"), "r start");
    // This frame ends the one-frame step and begins the half-second wait; its own 0.2 does not
    // count towards that wait.
    update(0.2, 0.2);
    EXPECT_EQ(text("return table.concat(log, ',')"), "r start,after one frame");
    update(0.2, 0.2);
    update(0.2, 0.2);
    // Two further frames bring the wait to 0.4, still short of 0.5; had the earlier frame counted,
    // the total would be 0.6 and the routine would have resumed.
    EXPECT_EQ(text("return table.concat(log, ',')"), "r start,after one frame");
    // The wait reaches 0.6 here, past 0.5, so the routine runs to its end and its status becomes
    // dead.
    update(0.2, 0.2);
    EXPECT_EQ(text("return table.concat(log, ',')"), "r start,after one frame,after half a second");
    EXPECT_EQ(text("return coroutine.status(co)"), "dead");
}

} // namespace
} // namespace zq::lua
