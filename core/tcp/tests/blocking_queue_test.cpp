/*
 * Checks the queue that carries outgoing messages to the TCP worker, and the pool its message
 * bodies come from. Items are submitted on the test's thread and taken there or by an async
 * consumer, which shows GetItem blocking on an empty queue.
 */
#include "core/tcp/blocking_queue.h"
#include "core/tcp/zq_msg_body.h"
#include "resources/pools/zq_object_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace zq {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<ZqMsgBody> body(const std::string& name) {
    auto b = ZqMsgBody::Create();
    b->Name = name;
    b->Content = "{\"n\":\"" + name + "\"}";
    return b;
}

TEST(BlockingQueue, FirstInFirstOutAndCount) {
    BlockingQueue<ZqMsgBody> q;
    EXPECT_EQ(q.Count(), 0u);
    for (const char* n : {"a", "b", "c"}) q.Submit(body(n));
    EXPECT_EQ(q.Count(), 3u);
    for (const char* n : {"a", "b", "c"}) {
        auto item = q.GetItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Name, n);
    }
    EXPECT_EQ(q.Count(), 0u);
    q.Submit(body("d"));
    q.Clear();
    EXPECT_EQ(q.Count(), 0u);
    // Cleared means unsignalled: a consumer now waits until it is closed.
    auto waiter = std::async(std::launch::async, [&] { return q.GetItem(); });
    // 30 ms without a result shows that GetItem is still blocked; Close then releases it with a
    // null item.
    EXPECT_EQ(waiter.wait_for(30ms), std::future_status::timeout);
    q.Close();
    EXPECT_EQ(waiter.get(), nullptr);
}

TEST(BlockingQueue, AWaitingConsumerGetsTheSubmittedItem) {
    BlockingQueue<ZqMsgBody> q;
    auto waiter = std::async(std::launch::async, [&] { return q.GetItem(); });
    // Gives the consumer time to block first, so that Submit has to wake it.
    std::this_thread::sleep_for(10ms);
    q.Submit(body("late"));
    auto item = waiter.get();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Name, "late");
}

TEST(ZqMsgBody, PooledBodiesComeBackCleared) {
    ZqFw::ZqObjectPool<ZqMsgBody>::Clear();
    auto b = body("x");
    // The raw address is kept only for comparison: getting the same one again shows the body was
    // reused and not newly allocated.
    ZqMsgBody* raw = b.get();
    ZqMsgBody::Dispose(std::move(b));
    EXPECT_EQ(ZqFw::ZqObjectPool<ZqMsgBody>::IdleCount(), 1u);
    auto again = ZqMsgBody::Create();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->Name.empty());
    EXPECT_TRUE(again->Content.empty());
    // A null body is accepted and ignored.
    ZqMsgBody::Dispose(nullptr);
}

} // namespace
} // namespace zq
