/*
 * Drives the coroutine scheduler frame by frame and checks which routine steps when. Small
 * coroutines write to a shared trace or to counters, the tests queue them, advance the engine and
 * compare what was recorded. Covered are the number of steps a frame takes, the hand-over to a
 * yielded routine, exceptions and null entries, and clearing or cancelling both from inside a step
 * and while nothing runs.
 */
#include "core/scheduler/zq_coroutine_manager.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

// Gives each test a fresh engine with one scheduler on a root object. Routines keep pointers into
// the fixture, such as to trace, so they must not be resumed after it is gone.
class Scheduler : public ::testing::Test {
public:
    void SetUp() override {
        resetSingletons();
        mgr = &GameObject::create("root").addComponent<ZqCoroutineManager>();
    }
    // Runs before the fixture's members are destroyed, so the singletons are reset while the
    // engine still exists.
    void TearDown() override { resetSingletons(); }
    std::int64_t frame() { return engine.time().frameCount(); }

    Engine engine;
    ZqCoroutineManager* mgr = nullptr;
    std::vector<std::string> trace;
};

// Yields `yields` times, then finishes; notes every step with its frame.
ZqWork counted(Scheduler* t, int id, int yields, std::map<int, std::int64_t>* finished, int* steps) {
    // With yields = 2 the body runs in three steps: two end at the co_yield and the third leaves
    // the loop and finishes.
    for (int i = 0; i < yields; ++i) {
        ++*steps;
        co_yield nullptr;
    }
    ++*steps;
    (*finished)[id] = t->engine.time().frameCount();
}

// With 15 queued, frames 1 to 7 take two steps each, 14 in all; step 13 starts the fifth routine
// and leaves 10 waiting. The other 31 of the 45 steps take a frame each, so the last routine
// finishes in frame 7 + 31 = 38.
TEST_F(Scheduler, FrameCountsFollowTheCatchUpThresholds) {
    struct Case {
        int queued;
        int stepsInFrameOne;
        std::size_t queuedAfterFrameOne;
        std::int64_t firstFinishes, lastFinishes;
        int finishedInFrameOne;
    };
    // Every routine takes three steps (it yields twice).
    const Case cases[] = {
        {5, 1, 4, 3, 15, 0},
        // Two steps a frame while more than 10 wait, then one.
        {15, 2, 14, 2, 38, 0},
        // Whole routines until 30 wait (13 steps), then three more steps.
        {35, 16, 29, 1, 57, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        mgr->ClearEnqueueWork();
        std::map<int, std::int64_t> finished;
        int steps = 0;
        // The routines keep pointers to finished and steps, which are local to this pass, so they
        // have to run out before the pass ends.
        for (int i = 0; i < c.queued; ++i) mgr->EnqueueWork(counted(this, i, 2, &finished, &steps));
        const std::int64_t start = frame();
        engine.step(0.1);
        EXPECT_EQ(steps, c.stepsInFrameOne);
        EXPECT_EQ(mgr->QueuedCount(), c.queuedAfterFrameOne);
        EXPECT_EQ(static_cast<int>(finished.size()), c.finishedInFrameOne);
        while (static_cast<int>(finished.size()) < c.queued && frame() - start < 200) engine.step(0.1);
        // Fatal on purpose: if the 200-frame limit was hit, the lookups below would insert zeros
        // for routines that never finished.
        ASSERT_EQ(static_cast<int>(finished.size()), c.queued);
        EXPECT_EQ(finished[0] - start, c.firstFinishes);
        EXPECT_EQ(finished[c.queued - 1] - start, c.lastFinishes);
        EXPECT_EQ(steps, 3 * c.queued);
        EXPECT_FALSE(mgr->HasCurrentWork());
    }
}

ZqWork inner(std::vector<std::string>* trace) {
    trace->push_back("inner 1");
    co_yield nullptr;
    trace->push_back("inner 2");
}

ZqWork outer(std::vector<std::string>* trace) {
    trace->push_back("outer 1");
    co_yield inner(trace);
    trace->push_back("outer resumed");
}

ZqWork tail(std::vector<std::string>* trace) {
    trace->push_back("next");
    co_return;
}

// Frame 1 runs outer up to its yield and puts inner in its place, but inner takes its first step
// only in frame 2. It finishes in frame 3, so tail, queued second, waits until frame 4.
TEST_F(Scheduler, AYieldedRoutineReplacesTheOneThatYieldedIt) {
    mgr->EnqueueWork(outer(&trace), this);
    mgr->EnqueueWork(tail(&trace));
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 4; ++i) {
        trace.clear();
        engine.step(0.1);
        perFrame.push_back(trace);
        // Only after the first two frames is there a current routine: inner not yet started, then
        // inner suspended at its yield.
        if (i < 2) {
            EXPECT_EQ(mgr->CurrentOwner(), std::optional<ZqCoroutineManager::Owner>(this))
                << "the owner carries over";
        }
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(perFrame, (std::vector<V>{{"outer 1"}, {"inner 1"}, {"inner 2"}, {"next"}}))
        << "the yielding routine is never resumed";
}

ZqWork throwing(std::vector<std::string>* trace) {
    trace->push_back("before");
    co_yield nullptr;
    throw std::runtime_error("step failed");
}

// The name is taken by value because the body starts only at the first step, when a temporary
// passed by the caller is already gone.
ZqWork once(std::vector<std::string>* trace, std::string name) {
    trace->push_back(name);
    co_return;
}

TEST_F(Scheduler, AThrowingStepEndsTheFrameAndItsRoutine) {
    mgr->EnqueueWork(throwing(&trace));
    for (int i = 0; i < 12; ++i) mgr->EnqueueWork(once(&trace, "r" + std::to_string(i)));
    // 13 waiting: two steps, the thrower's first and then its throw.
    try {
        // Called directly, since the engine would catch and log the exception.
        mgr->update();
        FAIL() << "the step's exception comes out of the frame's update";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "step failed");
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(mgr->HasCurrentWork());
    // 12 wait now, more than 10, so this update takes two steps and runs r0 and r1 whole.
    mgr->update();
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "r0", "r1"})) << "the next routine comes next";

    // Through the engine the error is logged and the frame goes on.
    LogCapture log;
    // Drops r2 to r11, so the null entry is the first to be taken.
    mgr->ClearEnqueueWork();
    mgr->EnqueueWork(ZqWork());
    mgr->EnqueueWork(once(&trace, "after null"));
    engine.step(0.1);
    EXPECT_TRUE(log.contains("a queued routine is null"));
    engine.step(0.1);
    EXPECT_EQ(trace.back(), "after null") << "a null entry is dropped";
}

ZqWork clearing(Scheduler* t, ZqCoroutineManager* mgr) {
    t->trace.push_back("clear");
    mgr->ClearEnqueueWork();
    // Goes into the queue just emptied, so it survives the clear and runs in the next frame.
    mgr->EnqueueWork(once(&t->trace, "queued after the clear"));
    t->trace.push_back("step returns");
    // The step ends here and the scheduler then destroys the routine, so the line after it is not
    // reached.
    co_yield nullptr;
    t->trace.push_back("resumed");
}

ZqWork cancelling(Scheduler* t, ZqCoroutineManager* mgr, const void* owner) {
    t->trace.push_back("cancel");
    t->trace.push_back("dropped " + std::to_string(mgr->CancelWork(owner)));
    co_yield nullptr;
    t->trace.push_back("resumed");
}

// The addresses of listA and listB serve only as owner tags. In the second case the count is 3:
// two queued routines of listA plus the running one. In the third it is 1, as the running routine
// belongs to the other owner and goes on to "resumed".
TEST_F(Scheduler, ClearingAndCancellingFromInsideTheRunningRoutine) {
    int listA = 0, listB = 0;
    struct Case {
        const char* name;
        std::function<void()> queue;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"ClearEnqueueWork drops every routine, its caller's too",
         [&] {
             mgr->EnqueueWork(clearing(this, mgr), &listA);
             mgr->EnqueueWork(once(&trace, "A queued"), &listA);
             mgr->EnqueueWork(once(&trace, "B queued"), &listB);
         },
         {"clear", "step returns", "queued after the clear"}},
        {"CancelWork drops one owner's routines only",
         [&] {
             mgr->EnqueueWork(cancelling(this, mgr, &listA), &listA);
             mgr->EnqueueWork(once(&trace, "A queued"), &listA);
             mgr->EnqueueWork(once(&trace, "B queued"), &listB);
             mgr->EnqueueWork(once(&trace, "A again"), &listA);
         },
         {"cancel", "dropped 3", "B queued"}},
        {"CancelWork of another owner leaves the running routine",
         [&] {
             mgr->EnqueueWork(cancelling(this, mgr, &listB), &listA);
             mgr->EnqueueWork(once(&trace, "B queued"), &listB);
             mgr->EnqueueWork(once(&trace, "A queued"), &listA);
         },
         {"cancel", "dropped 1", "resumed", "A queued"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        mgr->ClearEnqueueWork();
        c.queue();
        // Six frames are more than any case needs; the longest takes three steps.
        for (int i = 0; i < 6; ++i) engine.step(0.1);
        EXPECT_EQ(trace, c.want);
        EXPECT_EQ(mgr->QueuedCount(), 0u);
        EXPECT_FALSE(mgr->HasCurrentWork());
    }
}

// With no step under way the queue is emptied at once, and the next frame finds nothing to run.
TEST_F(Scheduler, ClearingWhileNothingRunsEmptiesTheQueue) {
    for (int i = 0; i < 3; ++i) mgr->EnqueueWork(once(&trace, "r"));
    mgr->ClearEnqueueWork();
    EXPECT_EQ(mgr->QueuedCount(), 0u);
    engine.step(0.1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(ZqCoroutineManager::Instance(), mgr);
}

} // namespace
} // namespace zq
