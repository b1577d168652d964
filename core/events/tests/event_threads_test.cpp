#include "event_test_support.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zq::test {
namespace {

class BusThreads : public BusTest {};

// Other threads post and remove timer events while the main thread updates;
// every handler must run on the main thread.
TEST_F(BusThreads, PostsAndRemovalsFromEightThreads) {
    MainThread::bindCurrent();
    const auto mainId = std::this_thread::get_id();
    constexpr int kThreads = 8, kRounds = 400;

    std::atomic<int> offMain{0};
    std::atomic<int> fired{0};
    auto check = [&] {
        if (std::this_thread::get_id() != mainId) ++offMain;
        ++fired;
    };
    for (int t = 0; t < kThreads; ++t) {
        bus().Register(100 + t, EventIntHandler::from([&](std::int32_t) { check(); }));
        bus().Register(100 + t, EventLuaHandler::from([&](const Value&) { check(); }));
    }

    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ZqEventMgr& b = ZqEventMgr::Instance();
            const int id = 100 + t;
            for (int i = 0; i < kRounds; ++i) {
                b.SendTimerEvent(id, i, 0.0f, 1 + i % 3);
                b.SendTimerHandlerEvent(id, EventNoneHandler::from(check), 0.01f * (i % 4), 1);
                b.SendTimerHandlerEvent(10000, EventNoneHandler::from(check), 0.0f, 1);
                if (i % 7 == 0) b.RemoveTimerEvent(id);
                if (i % 50 == 0) std::this_thread::yield();
            }
            --running;
        });
    }
    int updates = 0;
    while (running.load() > 0) {
        bus().Update(0.016f);
        ++updates;
    }
    for (auto& th : threads) th.join();
    for (int i = 0; i < 10; ++i) bus().Update(0.016f); // everything left fires out (at most 3 repeats)

    EXPECT_EQ(offMain.load(), 0);
    EXPECT_GE(fired.load(), kThreads * kRounds) << "at least every chat-style hand-off ran";
    EXPECT_EQ(bus().RunningTimerEventCount(), 0u);
    EXPECT_EQ(bus().BufferedTimerEventCount(), 0u);
    EXPECT_EQ(bus().PendingRemovalCount(), 0u);
    EXPECT_GT(updates, 0);
}

// A handler that empties its id frees the handler set mid-send; another thread
// may take that very set from the pool for a posted copy and clean it again
// (dropping its buffered post) while the send is still deciding whether the
// set was freed.
TEST_F(BusThreads, SetFreedDuringASendWhileAnotherThreadRecyclesIt) {
    MainThread::bindCurrent();
    constexpr int kSent = 1, kPosted = 2, kRounds = 3000;
    int sentCalls = 0;
    bus().Register(kPosted, EventNoneHandler::from([] {}));

    std::atomic<bool> stop{false};
    std::thread recycler([&] {
        ZqEventMgr& b = ZqEventMgr::Instance();
        while (!stop.load()) {
            b.SendTimerEvent(kPosted, 1.0f, 1); // copies the set: a pooled record
            b.RemoveTimerEvent(kPosted);        // drops the buffered post: cleans that record
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        EventIntHandler self;
        auto lua = EventLuaHandler::from([&](const Value&) { ++sentCalls; });
        self = EventIntHandler::from([&](std::int32_t) {
            ++sentCalls;
            bus().Unregister(kSent, self);
            bus().Unregister(kSent, lua);
        });
        bus().Register(kSent, self);
        bus().Register(kSent, lua);
        bus().SendEvent(kSent, 1);
    }
    stop = true;
    recycler.join();
    EXPECT_EQ(sentCalls, kRounds) << "the freed set counts as empty for the kinds after it";
    EXPECT_EQ(bus().BufferedTimerEventCount(), 0u);
}

// A handler made from a Lua function must be destroyed on the main thread (its
// reference lives in the Lua state). When Unregister drops the table's last
// list holding it, a buffered copy must not be the one to outlive it and be
// dropped on another thread.
TEST_F(BusThreads, UnregisteredHandlersAreDestroyedOnTheMainThread) {
    MainThread::bindCurrent();
    const auto mainId = std::this_thread::get_id();
    constexpr int kId = 1004, kRounds = 3000;
    std::atomic<int> destroyedOffMain{0};
    struct Tracker {
        std::thread::id main;
        std::atomic<int>* offMain;
        ~Tracker() {
            if (std::this_thread::get_id() != main) ++*offMain;
        }
    };

    std::atomic<bool> stop{false};
    std::thread poster([&] {
        ZqEventMgr& b = ZqEventMgr::Instance();
        while (!stop.load()) {
            b.SendTimerEvent(kId, 5, 0.0f, 1);
            b.RemoveTimerEvent(kId);
        }
    });
    bus().Register(kId, EventIntHandler::from([](std::int32_t) {})); // keeps the id's entry
    for (int i = 0; i < kRounds; ++i) {
        // Two delegates with one key are equal, as the Lua layer makes them:
        // only the registered one holds the tracker.
        const DelegateKey key{&destroyedOffMain, {1, static_cast<std::uintptr_t>(i), 0}};
        auto tracker = std::make_shared<Tracker>(Tracker{mainId, &destroyedOffMain});
        bus().Register(kId, EventLuaHandler::withKey(key, [tracker](const Value&) {}));
        tracker.reset();
        bus().Unregister(kId, EventLuaHandler::withKey(key, [](const Value&) {}));
        bus().Update(0.016f);
    }
    stop = true;
    poster.join();
    bus().Update(0.016f);
    bus().Update(0.016f);
    EXPECT_EQ(destroyedOffMain.load(), 0);
}

} // namespace
} // namespace zq::test
