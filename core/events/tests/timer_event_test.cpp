/*
 * Drives the bus's timer events with chosen frame times and checks what fires, in which order, and
 * what stays running, buffered or marked. A post takes the id's handlers at that moment, or one
 * handler of its own, and waits as a running event on the main thread or in a buffer on others.
 * Each effective update first applies removal marks and takes in the buffer, then counts down and
 * fires the events whose time left is below 0. The tests read the results from a counter or from
 * the recorder, whose take() empties it between updates.
 */
#include "event_test_support.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "resources/pools/zq_object_pool.h"

#include <functional>
#include <stdexcept>
#include <thread>

namespace zq::test {
namespace {

constexpr int kId = 5002;
constexpr int kOther = 5006;

class TimerEvents : public BusTest {
protected:
    // Runs one update per frame time and writes which updates fired ("1") and which did not ("0").
    std::string run(std::initializer_list<float> frames, int& counter) {
        std::string pattern;
        for (float dt : frames) {
            const int before = counter;
            bus().Update(dt);
            // Several firings in one update would still write a single 1, so the pattern shows
            // when events fire and not how often.
            pattern += counter > before ? '1' : '0';
        }
        return pattern;
    }
};

TEST_F(TimerEvents, RepeatCounts) {
    struct Case {
        int times;
        float delay;
        std::initializer_list<float> frames;
        const char* fired;
        std::size_t runningAfter;
    };
    // A times of 0 or -5 fires once, and only -1 repeats without end. In the first case 1.0 goes
    // to 0.4, then to -0.2, which fires and resets it to 1.0; so it fires on frames 2, 4 and 6 and
    // is gone. With delay 0 a frame of 0 leaves exactly 0 and does not fire, while 0.1 gives -0.1
    // and does.
    const Case cases[] = {
        {3, 1.0f, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, "01010100", 0},
        {1, 1.0f, {0.6f, 0.6f, 0.6f, 0.6f}, "0100", 0},
        {0, 1.0f, {0.6f, 0.6f, 0.6f, 0.6f}, "0100", 0},
        {-5, 0.5f, {0.6f, 0.6f, 0.6f}, "100", 0},
        {-1, 0.5f, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, "11111", 1},
        {2, 0.0f, {0.0f, 0.0f, 0.1f, 0.0f, 0.1f, 0.1f}, "001010", 0},
        {1, 0.5f, {0.25f, 0.25f, 0.25f}, "001", 0}, // exactly 0 left does not fire yet
    };
    for (const auto& c : cases) {
        // The endless case leaves an event running whose handler refers to this round's fired, so
        // each round needs a fresh bus.
        resetSingletons();
        int fired = 0;
        bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
        bus().SendTimerEvent(kId, c.delay, c.times);
        EXPECT_EQ(run(c.frames, fired), c.fired) << "times " << c.times << " delay " << c.delay;
        EXPECT_EQ(bus().RunningTimerEventCount(), c.runningAfter) << "times " << c.times;
    }
}

TEST(TimerEventRecord, SetStartsTheCountdownOnlyWhenDelayed) {
    struct Case {
        bool isDelay;
        float delay;
        int times;
        float leftTime;
    };
    // Without isDelay the time left starts at 0 while the interval is kept: {false, 1.5, 3} gives
    // leftTime 0 and deltaTime 1.5. Negative delays are stored as they are, not clamped to 0.
    for (const Case c : {Case{true, 1.5f, 3, 1.5f}, Case{false, 1.5f, 3, 0.0f}, Case{true, -2.0f, -1, -2.0f},
                         Case{false, 0.0f, 0, 0.0f}}) {
        TimerEvent ev;
        // Records are reused through a pool, so Set has to clear what an earlier event left; a
        // nonzero start makes a forgotten reset show.
        ev.paramType = 8;
        ev.Set(kId, c.delay, c.times, c.isDelay);
        EXPECT_EQ(ev.eventType, kId);
        EXPECT_EQ(ev.paramType, 0) << "the argument bits start cleared";
        EXPECT_EQ(ev.leftTimes, c.times);
        EXPECT_FLOAT_EQ(ev.leftTime, c.leftTime) << "isDelay " << c.isDelay << " delay " << c.delay;
        EXPECT_FLOAT_EQ(ev.deltaTime, c.delay);
    }
}

TEST_F(TimerEvents, NegativeDelayFiresEvenWhileTimeStands) {
    int fired = 0;
    bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
    bus().SendTimerEvent(kId, -0.5f, 2);
    // Already below 0 before any time passes; the repeat resets to the
    // (negative) interval, so the second firing comes at once as well.
    EXPECT_EQ(run({0.0f, 0.0f, 0.0f}, fired), "110");
}

TEST_F(TimerEvents, ForeverUntilRemoved) {
    int fired = 0;
    bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
    bus().SendTimerEvent(kId, 0.1f, -1);
    // Each frame is twice the interval, yet an event fires at most once per update, so 50 updates
    // give 50 firings and not 100.
    for (int i = 0; i < 50; ++i) bus().Update(0.2f);
    EXPECT_EQ(fired, 50);
    bus().RemoveTimerEvent(kId);
    EXPECT_EQ(bus().RunningTimerEventCount(), 1u) << "removal waits for the next update";
    // The mark is applied before the countdown, so the event goes without a last firing.
    bus().Update(0.2f);
    EXPECT_EQ(fired, 50);
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
}

TEST_F(TimerEvents, RepeatDiscardsTheOvershoot) {
    int fired = 0;
    bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
    bus().SendTimerEvent(kId, 1.0f, -1);
    // Carrying the overshoot over would fire at the third frame as well.
    EXPECT_EQ(run({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, fired), "010101");
}

TEST_F(TimerEvents, FrameTimeZeroHoldsTimers) {
    int fired = 0;
    bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kId, 0.5f, 1);
    float frame = 0; // the game's frame time while the time scale is 0
    // Update() without an argument asks this source for the frame time on each call, so changing
    // frame below is enough to let time run again.
    bus().SetFrameTimeSource([&] { return frame; });
    for (int i = 0; i < 100; ++i) bus().Update();
    EXPECT_EQ(fired, 0);
    frame = 0.016f;
    bus().Update();
    // The first event is at -0.016 and fires; the second still has 0.484 left.
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerEvents, UpdateCountsTheEnginesScaledGameTime) {
    int fired = 0;
    bus().Register(kId, EventNoneHandler::from([&] { ++fired; }));
    bus().SendTimerEvent(kId, 0.5f, 1);
    bus().Update(); // no engine yet: nothing moves
    Engine engine;
    engine.time().setTimeScale(0);
    // Two seconds of real time pass here, four times the delay, so an update counting unscaled
    // time would have fired.
    for (int i = 0; i < 20; ++i) {
        engine.step(0.1);
        bus().Update();
    }
    EXPECT_EQ(fired, 0) << "time scale 0 holds timers";
    engine.time().setTimeScale(2);
    engine.step(0.2); // 0.4 s of game time
    bus().Update();
    EXPECT_EQ(fired, 0);
    engine.step(0.1); // 0.6 s in all
    bus().Update();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerEvents, ArgumentKindChoosesOneTypedKindThenLua) {
    struct Case {
        const char* name;
        std::function<void(ZqEventMgr&)> post;
        Calls expected;
    };
    const Case cases[] = {
        {"none", [](ZqEventMgr& b) { b.SendTimerEvent(kId, 0.0f, 1); }, {"none", "lua nil"}},
        {"int", [](ZqEventMgr& b) { b.SendTimerEvent(kId, 7, 0.0f, 1); }, {"int 7", "lua integer 7"}},
        {"float",
         [](ZqEventMgr& b) { b.SendTimerEvent(kId, 2.5f, 0.0f, 1); },
         {"float 2.5", "lua float 2.5"}},
        {"object",
         [](ZqEventMgr& b) { b.SendTimerEvent(kId, Value("x"), 0.0f, 1); },
         {"object text x", "lua text x"}},
    };
    // The Lua handler is registered first and the plain one last, so the expected order, typed
    // kind before Lua, cannot come from the order of registration.
    bus().Register(kId, rec.lua());
    bus().Register(kId, rec.real());
    bus().Register(kId, rec.integer());
    bus().Register(kId, rec.object());
    bus().Register(kId, rec.none());
    for (const auto& c : cases) {
        c.post(bus());
        // Each post is for one firing and this frame ends it, so no event carries over into the
        // next case on the same bus.
        bus().Update(0.1f);
        EXPECT_EQ(rec.take(), c.expected) << c.name;
    }
}

TEST_F(TimerEvents, TypedKindWithoutHandlersLeavesOnlyLua) {
    bus().Register(kId, rec.real());
    bus().Register(kId, rec.lua());
    bus().SendTimerEvent(kId, 3, 0.0f, 1); // int argument, no int handler: floats are not tried
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"lua integer 3"});
}

TEST_F(TimerEvents, CarriesTheHandlersOfThePostOnly) {
    bus().SendTimerEvent(kId, 0.0f, 1);
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u) << "no handlers, no post";
    bus().Register(kId, rec.none("early"));
    // The event keeps the handlers registered at this point; "late" joins the id before the firing
    // but not the event.
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().Register(kId, rec.none("late"));
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"early"});
}

TEST_F(TimerEvents, EveryUnregisterCancelsTheIdsPendingEvents) {
    // Kept in a variable because Unregister has to be given a handler equal to the registered one,
    // and each call of rec makes a new one.
    auto none = rec.none();
    bus().Register(kId, none);
    bus().Register(kId, rec.integer());
    bus().Register(kOther, rec.none("other"));
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kId, 4, 0.0f, 1);
    // Cancelling goes by id, so this event goes too, although its handler was never registered.
    bus().SendTimerHandlerEvent(kId, rec.none("own"), 0.0f, 1);
    bus().SendTimerEvent(kOther, 0.0f, 1);
    bus().Unregister(kId, none); // the int handler stays, but all of kId's events go
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"other"});
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
    EXPECT_TRUE(bus().HasHandlers(kId));

    bus().SendTimerEvent(kId, 0.5f, 1);
    bus().Unregister(kId, rec.integer()); // not even registered: still cancels
    // Longer than the 0.5 delay, so an event that was still there would fire now.
    bus().Update(1.0f);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(TimerEvents, OwnHandlerEventsIgnoreRegisteredHandlers) {
    bus().Register(kId, rec.none("registered"));
    bus().SendTimerHandlerEvent(kId, rec.none("own"), 0.0f, 1);
    bus().SendTimerHandlerEvent(kId, rec.object("own"), Value(9), 0.0f, 1);
    bus().SendTimerHandlerEvent(kId, rec.integer("own"), 5, 0.0f, 1);
    bus().SendTimerHandlerEvent(kId, rec.real("own"), 1.5f, 0.0f, 1);
    bus().SendTimerHandlerEventLua(kId, rec.lua("own lua"), Value("t"), 0.0f, 1);
    bus().SendTimerHandlerEvent(kOther, rec.none("no entry needed"), 0.0f, 1);
    bus().SendTimerHandlerEvent(kId, EventNoneHandler(), 0.0f, 1);
    bus().SendTimerHandlerEventLua(kId, EventLuaHandler(), Value(), 0.0f, 1);
    EXPECT_EQ(bus().RunningTimerEventCount(), 6u) << "null handlers post nothing";
    bus().Update(0.1f);
    // Events due in the same update fire in the order of their posts, and "registered" is not
    // called by any of them.
    EXPECT_EQ(rec.take(),
              (Calls{"own", "own integer 9", "own 5", "own 1.5", "own lua text t", "no entry needed"}));
}

TEST_F(TimerEvents, ClearFromAHandlerEndsThePass) {
    bus().Register(kId, EventNoneHandler::from([&] {
                       rec.calls.push_back("clearing");
                       bus().ClearTimerEvent();
                   }));
    bus().Register(kId, rec.none("same list"));
    bus().Register(kId, rec.lua());
    bus().Register(kOther, rec.none("later event"));
    // Posted to repeat forever, so the pass must not put the event back once its own handler has
    // cleared everything.
    bus().SendTimerEvent(kId, 0.0f, -1);
    bus().SendTimerEvent(kOther, 0.0f, 1);
    bus().SendTimerEvent(kOther, 0.0f, 1);
    bus().Update(0.1f);
    // The list being walked runs to its end, but the same event's Lua handlers and both later
    // events are dropped.
    EXPECT_EQ(rec.take(), (Calls{"clearing", "same list"}));
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
    bus().Update(0.1f);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(TimerEvents, HandlerExceptionIsSwallowedSilently) {
    LogCapture log;
    bus().Register(kId, EventNoneHandler::from([&] {
                       rec.calls.push_back("throws");
                       throw std::runtime_error("boom");
                   }));
    bus().Register(kId, rec.none("skipped"));
    bus().Register(kId, rec.lua());
    bus().Register(kOther, rec.none("next event"));
    // Two firings, so the second update can show that a firing that throws uses up one repeat and
    // does not end the event early.
    bus().SendTimerEvent(kId, 0.0f, 2);
    bus().SendTimerEvent(kOther, 0.0f, 1);
    bus().Update(0.1f);
    // The exception ends this event's turn, the rest of its list and its Lua handlers included;
    // the pass then goes on with the next event.
    EXPECT_EQ(rec.take(), (Calls{"throws", "next event"}));
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"throws"}) << "the repeat count applies as for a normal firing";
    bus().Update(0.1f);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TimerEvents, PostsDuringAPassWaitForTheNextUpdate) {
    bus().Register(kOther, rec.none("posted in pass"));
    bus().Register(kId, EventNoneHandler::from([&] {
                       rec.calls.push_back("poster");
                       bus().SendTimerEvent(kOther, 0.0f, 1);
                   }));
    bus().SendTimerEvent(kId, 0.0f, 1);
    // The event posted in this pass has delay 0 and would be due at once if it joined now; it is
    // first counted down in the next update.
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"poster"});
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"posted in pass"});
}

TEST_F(TimerEvents, RemovalMarkedDuringAPassTakesEffectAtTheNextUpdate) {
    bus().Register(kOther, rec.none("marked"));
    bus().Register(kId, EventNoneHandler::from([&] { bus().RemoveTimerEvent(kOther); }));
    // Posted first, so its handler sets the mark before the pass reaches the kOther event.
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kOther, 0.0f, -1);
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"marked"}) << "can still fire in the rest of the pass";
    bus().Update(0.1f);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(TimerEvents, MarkOfAFinishedEventNeverHitsTheEventReusingItsRecord) {
    bus().Register(kOther, rec.none("done"));
    bus().Register(kId, EventNoneHandler::from([&] {
                       bus().RemoveTimerEvent(kOther);
                       bus().RemoveTimerEvent(kOther);
                   }));
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kOther, 0.0f, 1); // fires and finishes in the same pass, marked twice
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"done"});
    // The marks must go when the event finishes. One left behind would point at a record back in
    // the pool and remove whichever event takes it next.
    EXPECT_EQ(bus().PendingRemovalCount(), 0u);

    bus().Register(999, rec.none("reuser"));
    bus().SendTimerEvent(999, 0.0f, 1); // takes the finished record from the pool
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), Calls{"reuser"});
}

TEST_F(TimerEvents, FinishedAndRemovedEventsReturnToTheirPools) {
    using ZqFw::ZqObjectPool;
    bus().Register(kId, rec.none());
    bus().Update(0.1f);
    // The pools are reached by type, not through the bus, and may hold records from earlier tests,
    // so later counts are compared with these and not with 0.
    const auto events = ZqObjectPool<TimerEvent>::IdleCount();
    const auto sets = ZqObjectPool<ZqEventCallback>::IdleCount();

    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kId, 5.0f, 1);
    bus().SendTimerHandlerEvent(kOther, rec.none(), 5.0f, 1);
    // Both sides come to max(events, 3). With 1 idle record, one is reused and two are made, so 0
    // + 3 equals 1 + 2; with 5 idle, 2 stay and 2 + 3 equals 5.
    EXPECT_EQ(ZqObjectPool<TimerEvent>::IdleCount() + 3, events + (events >= 3 ? 0 : 3 - events));
    bus().Update(0.1f); // the first one finishes
    bus().RemoveTimerEvent(kId);
    // One of the two events left is already marked for removal. Clearing must still hand each
    // record back once, or the idle counts below would not match.
    bus().ClearTimerEvent();
    EXPECT_EQ(ZqObjectPool<TimerEvent>::IdleCount(), std::max<std::size_t>(events, 3));
    EXPECT_EQ(ZqObjectPool<ZqEventCallback>::IdleCount(), std::max<std::size_t>(sets, 3));
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
}

TEST_F(TimerEvents, NestedUpdateOrDestroyFromAHandlerIsSafe) {
    int fired = 0;
    bus().Register(kOther, EventNoneHandler::from([&] { ++fired; }));
    // Were the nested call a full update, it would count down and fire the kOther event itself,
    // and fired would reach 2.
    bus().Register(kId, EventNoneHandler::from([&] { bus().Update(0.1f); }));
    bus().SendTimerEvent(kId, 0.0f, 1);
    bus().SendTimerEvent(kOther, 0.0f, 3);
    bus().Update(0.1f);
    EXPECT_EQ(fired, 1) << "the nested update did nothing; the pass went on";
    EXPECT_EQ(bus().RunningTimerEventCount(), 1u);

    // The handler drops the bus in the middle of that bus's own update, so the pass has to cope
    // with losing its owner.
    bus().Register(7, EventNoneHandler::from([] { ZqEventMgr::ResetInstance(); }));
    bus().SendTimerEvent(7, 0.0f, 1);
    bus().Update(0.1f);
    // bus() now gives a new instance, which knows nothing of the handler registered for 7.
    EXPECT_FALSE(bus().HasHandlers(7));
}

TEST_F(TimerEvents, BufferedPostsJoinAtTheNextUpdate) {
    MainThread::bindCurrent();
    bus().Register(kId, rec.integer());
    std::thread([&] {
        bus().SendTimerEvent(kId, 4, 0.0f, 1);
        bus().SendTimerHandlerEvent(kOther, rec.none("own"), 0.0f, 1);
    }).join();
    EXPECT_EQ(bus().BufferedTimerEventCount(), 2u);
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
    // Takes in the buffer and counts it down in the same update, so events with delay 0 fire right
    // here, in the order of their posts.
    bus().Update(0.1f);
    EXPECT_EQ(rec.take(), (Calls{"int 4", "own"}));
    EXPECT_EQ(bus().BufferedTimerEventCount(), 0u);
}

// Before the first engine exists and after it is gone no thread is the main
// thread, so a worker's post still goes through the lock into the buffer,
// whichever thread (or none) was bound before.
TEST_F(TimerEvents, WithNoMainThreadBoundAWorkersPostIsBuffered) {
    struct Case {
        const char* name;
        bool bindFirst;
    };
    for (const Case& c : {Case{"never bound", false}, Case{"bound, then unbound", true}}) {
        resetSingletons();
        if (c.bindFirst) MainThread::bindCurrent();
        MainThread::unbind();
        bus().Register(kId, rec.integer());
        std::thread([&] {
            EXPECT_FALSE(MainThread::isCurrent()) << c.name;
            bus().SendTimerHandlerEvent(kOther, rec.none("own"), 0.0f, 1);
            bus().SendTimerEvent(kId, 4, 0.0f, 1);
        }).join();
        EXPECT_EQ(bus().BufferedTimerEventCount(), 2u) << c.name;
        EXPECT_EQ(bus().RunningTimerEventCount(), 0u) << c.name;
        // Still takes in the buffer, although no thread is bound as the main one.
        bus().Update(0.1f);
        EXPECT_EQ(rec.take(), (Calls{"own", "int 4"})) << c.name;
    }
}

TEST_F(TimerEvents, RemovalFromAnotherThreadMarksRunningAndDropsBuffered) {
    MainThread::bindCurrent();
    bus().Register(kId, rec.integer());
    bus().SendTimerEvent(kId, 1, 0.0f, -1);
    std::thread([&] {
        bus().SendTimerEvent(kId, 2, 0.0f, 1);
        // Acts on both places: the buffered post is dropped at once, while the running event is
        // only marked, which is why one removal is pending below.
        bus().RemoveTimerEvent(kId);
    }).join();
    EXPECT_EQ(bus().BufferedTimerEventCount(), 0u);
    EXPECT_EQ(bus().PendingRemovalCount(), 1u);
    bus().Update(0.1f);
    // The endless event was due in this update as well, so the mark must have been applied before
    // anything fired.
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
}

TEST_F(TimerEvents, UnregisterOnTheMainThreadAlsoDropsBufferedEvents) {
    MainThread::bindCurrent();
    auto handler = rec.integer();
    bus().Register(kId, handler);
    // Joined at once, so the post is surely in the buffer, with its own hold on the handler, when
    // Unregister runs. If only running events were cancelled, the next update would take it in and
    // call the handler.
    std::thread([&] { bus().SendTimerEvent(kId, 2, 0.0f, 1); }).join();
    bus().Unregister(kId, handler);
    bus().Update(0.1f);
    EXPECT_TRUE(rec.take().empty()) << "no handler runs after its Unregister returned";
}

} // namespace
} // namespace zq::test
