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

} // namespace
} // namespace zq::test
