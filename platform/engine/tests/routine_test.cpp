/*
 * Tests coroutines that belong to a component and are resumed by the engine's frame loop. The
 * fixture makes one Host; typically a test starts a routine on it, steps the engine, and compares
 * plain counters or marks, which pair a text with the frame it was made in. Frames pass just when
 * a test steps the engine, so the length of a wait can be checked to the frame. The tests cover
 * kinds of wait, nesting, stopping, errors, and the loss of the component or object.
 */
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zq;
using namespace zq::test;
using ::testing::ElementsAre;

namespace {

struct Host : Component {};

struct Routines : EngineFixture, ::testing::Test {
    Host& host = GameObject::create("host").addComponent<Host>();
    // Frame number (1-based) of each entry.
    std::vector<std::pair<std::string, std::int64_t>> marks;
    void mark(std::string what) { marks.emplace_back(std::move(what), engine.time().frameCount()); }
    // 0.125 is exact in binary, so sums of steps meet wait lengths without rounding: four steps
    // are exactly 0.5.
    void frames(int n, double dt = 0.125) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

TEST_F(Routines, StartRunsAtOnceUpToTheFirstWait) {
    // Coroutine arguments are copied into the coroutine's frame, but captures stay in the lambda
    // object, which may be gone when the routine resumes. So the fixture is passed as t instead of
    // capturing this; the other routines here follow the same rule.
    auto body = [](Routines* t) -> Routine {
        t->mark("begin");
        co_await nextFrame();
        t->mark("after one frame");
        co_await nextFrame();
        t->mark("after two frames");
    };
    auto h = host.startRoutine(body(this));
    EXPECT_TRUE(h.running());
    // Marked at frame 0: startRoutine itself ran the body up to its first wait, before any step.
    EXPECT_THAT(marks, ElementsAre(std::pair<std::string, std::int64_t>{"begin", 0}));
    frames(3);
    EXPECT_THAT(marks, ElementsAre(std::pair<std::string, std::int64_t>{"begin", 0},
                                   std::pair<std::string, std::int64_t>{"after one frame", 1},
                                   std::pair<std::string, std::int64_t>{"after two frames", 2}));
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, NestedRoutineThatNeverWaitsContinuesItsParentAtOnce) {
    auto child = [](Routines* t) -> Routine {
        t->mark("child");
        co_return;
    };
    auto parent = [](Routines* t, decltype(child) c) -> Routine {
        t->mark("parent before");
        co_await c(t);
        t->mark("parent after");
    };
    host.startRoutine(parent(this, child));
    EXPECT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[2].first, "parent after");
    EXPECT_EQ(marks[2].second, 0);
}

TEST_F(Routines, NestedRoutineThatWaitsResumesItsParentInTheFrameItEnds) {
    auto child = [](Routines* t) -> Routine {
        co_await nextFrame();
        co_await nextFrame();
        t->mark("child done");
    };
    auto parent = [](Routines* t, decltype(child) c) -> Routine {
        co_await c(t);
        t->mark("parent after");
    };
    host.startRoutine(parent(this, child));
    frames(3);
    ASSERT_EQ(marks.size(), 2u);
    // The child's second wait ends in frame 2, and the parent goes on in that frame rather than in
    // frame 3.
    EXPECT_EQ(marks[0].second, 2);
    EXPECT_EQ(marks[1].second, 2);
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        // The wait takes 0.5 / (0.125 * scale) frames: at 0.5 a step adds 0.0625 s of game time,
        // so 8 are needed.
        float scale;
        int frames; // of 0.125 s real time each, until a 0.5 s wait ends
    } cases[] = {{1.0f, 4}, {0.5f, 8}, {2.0f, 2}};
    for (auto c : cases) {
        marks.clear();
        engine.time().setTimeScale(c.scale);
        auto body = [](Routines* t) -> Routine {
            co_await seconds(0.5f);
            t->mark("done");
        };
        auto start = engine.time().frameCount();
        host.startRoutine(body(this));
        frames(c.frames - 1);
        EXPECT_TRUE(marks.empty()) << c.scale;
        frames(1);
        ASSERT_EQ(marks.size(), 1u) << c.scale;
        EXPECT_EQ(marks[0].second - start, c.frames) << c.scale;
    }
}

TEST_F(Routines, GameTimeWaitStandsStillAtTimeScaleZeroButRealTimeWaitDoesNot) {
    engine.time().setTimeScale(0);
    auto game = [](Routines* t) -> Routine {
        co_await seconds(0.1f);
        t->mark("game");
    };
    auto real = [](Routines* t) -> Routine {
        co_await secondsRealtime(0.25f);
        t->mark("real");
    };
    host.startRoutine(game(this));
    host.startRoutine(real(this));
    for (int i = 0; i < 4; ++i) {
        // Real-time waits follow this clock, which the test moves by hand: 0.25 s is reached in
        // frame 2, while the game wait gains nothing at scale 0.
        clock->advance(0.125);
        engine.step(0.125);
    }
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].first, "real");
    EXPECT_EQ(marks[0].second, 2);
    engine.time().setTimeScale(1);
    engine.step(0.125);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].first, "game");
}

TEST_F(Routines, EndOfFrameResumesAfterRoutinesAndBeforeDestroys) {
    auto body = [](Routines* t) -> Routine {
        co_await endOfFrame();
        t->mark("end 1");
        co_await endOfFrame();
        t->mark("end 2");
    };
    // These systems just leave marks, to show where in the frame the routine resumes relative to
    // both phases.
    engine.playerLoop().addSystem(Phase::Routines, "routines", [this] { mark("routines phase"); });
    engine.playerLoop().addSystem(Phase::Destroys, "destroys", [this] { mark("destroys phase"); });
    host.startRoutine(body(this));
    // The second endOfFrame is awaited during the end of frame 1 and must hold until frame 2, not
    // finish at once.
    frames(2);
    std::vector<std::string> names;
    for (auto& m : marks) names.push_back(m.first + "@" + std::to_string(m.second));
    EXPECT_THAT(names, ElementsAre("routines phase@1", "end 1@1", "destroys phase@1", "routines phase@2",
                                   "end 2@2", "destroys phase@2"));
}

TEST_F(Routines, AsyncOperationResumesInTheFrameItIsDone) {
    auto op = std::make_shared<AsyncOperation>();
    auto body = [](Routines* t, std::shared_ptr<AsyncOperation> o) -> Routine {
        co_await o;
        t->mark("loaded");
    };
    host.startRoutine(body(this, op));
    frames(2);
    EXPECT_TRUE(marks.empty());
    // Completes the operation during Update of frame 3; the routine resumes later in that same
    // frame.
    engine.playerLoop().addSystem(Phase::Update, "loader", [op] { op->complete(); });
    frames(1);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].second, 3);
    // An operation that is already done does not wait.
    host.startRoutine(body(this, op));
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(Routines, UntilChecksItsPredicateOnceAFrame) {
    int value = 0;
    auto body = [](Routines* t, int* v) -> Routine {
        // Tested anew as frames pass: the value set between steps 2 and 3 is seen in the next
        // step.
        co_await until([v] { return *v >= 2; });
        t->mark("reached");
    };
    host.startRoutine(body(this, &value));
    frames(2);
    EXPECT_TRUE(marks.empty());
    value = 2;
    frames(1);
    ASSERT_EQ(marks.size(), 1u);
}

TEST_F(Routines, StoppingARoutineStopsTheNestedOnesItAwaits) {
    int childSteps = 0, parentSteps = 0;
    auto child = [](int* n) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++*n;
        }
    };
    auto parent = [](int* n, int* c, decltype(child) ch) -> Routine {
        co_await ch(c);
        ++*n;
    };
    auto h = host.startRoutine(parent(&parentSteps, &childSteps, child));
    frames(2);
    EXPECT_EQ(childSteps, 2);
    // The handle is the parent's, yet the child it awaits stops too, and the parent's code after
    // the await does not run.
    host.stopRoutine(h);
    EXPECT_FALSE(h.running());
    frames(2);
    EXPECT_EQ(childSteps, 2);
    EXPECT_EQ(parentSteps, 0);
}

TEST_F(Routines, StopAllEndsEveryRoutineOfTheComponentOnly) {
    int mine = 0, other = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++*n;
        }
    };
    auto& otherHost = GameObject::create("other").addComponent<Host>();
    host.startRoutine(counter(&mine));
    host.startRoutine(counter(&mine));
    otherHost.startRoutine(counter(&other));
    EXPECT_EQ(host.runningRoutineCount(), 2u);
    host.stopAllRoutines();
    EXPECT_EQ(host.runningRoutineCount(), 0u);
    frames(2);
    // 0 because counter waits before it first counts and was stopped before a frame ran; the other
    // host's routine counts on.
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 2);
}

TEST_F(Routines, ARoutineCanStopItselfAndEndsAtItsNextWait) {
    int after = 0;
    auto body = [](Host* h, int* n) -> Routine {
        co_await nextFrame();
        h->stopAllRoutines();
        ++*n; // still runs: the stop takes effect at the next wait
        co_await nextFrame();
        ++*n;
    };
    host.startRoutine(body(&host, &after));
    frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

TEST_F(Routines, RoutinesEndWhenTheComponentIsDestroyedOrItsObjectDeactivated) {
    struct Case {
        const char* how;
    } cases[] = {{"destroy component"}, {"destroy object"}, {"deactivate"}, {"disable only"}};
    for (auto c : cases) {
        int steps = 0;
        auto& obj = GameObject::create(c.how);
        auto& h = obj.addComponent<Host>();
        h.startRoutine([](int* n) -> Routine {
            for (;;) {
                co_await nextFrame();
                ++*n;
            }
        }(&steps));
        frames(1);
        ASSERT_EQ(steps, 1);
        std::string how = c.how;
        if (how == "destroy component") destroyImmediate(h);
        else if (how == "destroy object") destroyImmediate(obj);
        else if (how == "deactivate") obj.setActive(false);
        else h.setEnabled(false);
        frames(2);
        // Disabling the component does not end its routines: 1 step before plus 2 after gives 3.
        // In the other cases the count stays at 1.
        EXPECT_EQ(steps, how == "disable only" ? 3 : 1) << how;
    }
}

TEST_F(Routines, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    auto& obj = GameObject::create("self");
    auto& h = obj.addComponent<Host>();
    int after = 0;
    h.startRoutine([](GameObject* o, int* n) -> Routine {
        co_await nextFrame();
        // The running coroutine must outlive its object until the next wait, so the increment
        // below still happens and the one after it does not.
        destroyImmediate(*o);
        ++*n;
        co_await nextFrame();
        ++*n;
    }(&obj, &after));
    frames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(Routines, StartingOnAnInactiveObjectFailsWithALogLine) {
    auto& obj = GameObject::create("sleeping");
    auto& h = obj.addComponent<Host>();
    obj.setActive(false);
    // The object is inactive, so the handle is empty, and the failure is a log line rather than an
    // exception.
    auto handle = h.startRoutine([]() -> Routine { co_await nextFrame(); }());
    EXPECT_FALSE(handle);
    EXPECT_THAT(errors(),
                ElementsAre("Cannot start a routine on Host of \"sleeping\": the object is inactive"));
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLineAndTheFrameGoesOn) {
    int other = 0;
    host.startRoutine([]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("routine broke");
    }());
    host.startRoutine([](int* n) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++*n;
        }
    }(&other));
    // The first routine throws in frame 1; the second still counts in both frames, and it is the
    // one left running.
    frames(2);
    EXPECT_EQ(other, 2);
    EXPECT_THAT(errors(), ElementsAre("Exception in routine of Host on \"host\": routine broke"));
    EXPECT_EQ(host.runningRoutineCount(), 1u);
}

TEST_F(Routines, AnExceptionInANestedRoutineReachesItsParent) {
    bool caught = false;
    auto child = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("inner");
    };
    host.startRoutine([](bool* c, decltype(child) ch) -> Routine {
        try {
            // The child's exception is thrown again here, so the parent can catch it; once caught
            // it is not logged.
            co_await ch();
        } catch (const std::runtime_error& e) {
            *c = std::string(e.what()) == "inner";
        }
    }(&caught, child));
    frames(1);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Routines, StepDrivenRoutinesWaitForWhatEachStepAsks) {
    // The way a host outside C++ (a Lua coroutine) drives a routine.
    int calls = 0;
    // This lambda is no coroutine but a function called anew after each wait, so its state between
    // steps sits in calls, which it captures by reference.
    host.startRoutine(routineFromSteps([this, &calls]() -> RoutineStep {
        ++calls;
        mark("step " + std::to_string(calls));
        switch (calls) {
        case 1:
            return nextFrame();
        case 2:
            return seconds(0.25f);
        case 3:
            return [](Routines* t) -> Routine {
                t->mark("nested");
                co_return;
            }(this);
        default:
            return RoutineDone{};
        }
    }));
    // Step 2 runs in frame 1 and asks for 0.25 s, two steps of 0.125, so step 3 comes in frame 3.
    // Its nested routine does not wait, so step 4 follows in that frame; the fourth frame shows
    // that no step comes after RoutineDone.
    frames(4);
    std::vector<std::string> names;
    for (auto& m : marks) names.push_back(m.first + "@" + std::to_string(m.second));
    EXPECT_THAT(names, ElementsAre("step 1@0", "step 2@1", "step 3@3", "nested@3", "step 4@3"));
}

} // namespace
