/*
 * Runs small jobs through a pool and checks their order, how their errors surface and when threads
 * start. Results are read only after waitIdle(), a future's get() or the pool's destructor has
 * waited for the jobs.
 */
#include "platform/base/log.h"
#include "platform/base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zq {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, OneThreadRunsJobsInOrderAndStartsOnlyWhenNeeded) {
    WorkerPool pool(1);
    EXPECT_EQ(pool.startedThreads(), 0u);
    std::mutex mu;
    std::vector<int> order;
    for (int i = 0; i < 50; ++i)
        pool.post([&, i] {
            std::lock_guard lk(mu);
            order.push_back(i);
        });
    pool.waitIdle();
    EXPECT_EQ(pool.startedThreads(), 1u);
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, expected);
}

TEST(WorkerPool, ResultsAndErrorsComeBackThroughTheFuture) {
    WorkerPool pool(3);
    auto six = pool.submit([] { return 6 * 7; });
    auto bad = pool.submit([]() -> int { throw std::runtime_error("no luck"); });
    EXPECT_EQ(six.get(), 42);
    // The packaged task stores the exception in the future, so get() rethrows it here and the
    // worker's own catch does not see it.
    EXPECT_THROW(bad.get(), std::runtime_error);
    EXPECT_LE(pool.startedThreads(), 3u);
}

TEST(WorkerPool, AJobThatThrowsIsLoggedAndTheOthersGoOn) {
    LogCapture log;
    WorkerPool pool(2);
    std::atomic<int> ran{0};
    pool.post([] { throw std::runtime_error("broken"); });
    for (int i = 0; i < 10; ++i) pool.post([&] { ++ran; });
    // A failed job is logged before it stops counting as running, so the message is there once the
    // pool is idle.
    pool.waitIdle();
    EXPECT_EQ(ran.load(), 10);
    EXPECT_TRUE(log.contains("background job failed: broken"));
}

TEST(WorkerPool, DestructionFinishesWhatIsQueued) {
    // Declared outside the block so that it outlives the pool, whose destructor still runs jobs
    // that increment it.
    std::atomic<int> ran{0};
    {
        WorkerPool pool(2);
        for (int i = 0; i < 20; ++i)
            pool.post([&] {
                std::this_thread::sleep_for(1ms);
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 20);
}

} // namespace
} // namespace zq
