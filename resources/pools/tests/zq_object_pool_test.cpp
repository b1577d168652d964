/*
 * Tests the static pool kept per item type: the order of reuse, null frees, separation of types,
 * and locking between threads. The pools last as long as the process, so idle counts depend on
 * what earlier cases left behind for the same type. The threaded cases use latches and futures to
 * hold one pool's lock while another is used, and to notice a lock that was never given back.
 */
#include "resources/pools/zq_object_pool.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

namespace zq::ZqFw {
namespace {

// Each test uses its own item types so the process-wide pools start empty.
struct RecordA {
    int value = 0;
};
struct RecordB {
    int value = 0;
};

TEST(ZqObjectPool, EmptyPoolMakesNewInstancesAndFreedOnesComeBackLastFirst) {
    auto first = ZqObjectPool<RecordA>::Get();
    auto second = ZqObjectPool<RecordA>::Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());

    RecordA* a = first.get();
    RecordA* b = second.get();
    a->value = 11;
    ZqObjectPool<RecordA>::Free(std::move(first));
    // The stack is now a, b with b on top, so the next two takes give b and then a.
    ZqObjectPool<RecordA>::Free(std::move(second));
    EXPECT_EQ(ZqObjectPool<RecordA>::IdleCount(), 2u);

    auto again1 = ZqObjectPool<RecordA>::Get();
    auto again2 = ZqObjectPool<RecordA>::Get();
    EXPECT_EQ(again1.get(), b);
    EXPECT_EQ(again2.get(), a);
    EXPECT_EQ(again2->value, 11) << "items are handed back as their last user left them";
    EXPECT_EQ(ZqObjectPool<RecordA>::IdleCount(), 0u);
}

TEST(ZqObjectPool, FreeOfNullChangesNothing) {
    struct Item {};
    auto a = ZqObjectPool<Item>::Get();
    Item* raw = a.get();
    ZqObjectPool<Item>::Free(std::move(a));
    ZqObjectPool<Item>::Free(nullptr);
    EXPECT_EQ(ZqObjectPool<Item>::IdleCount(), 1u);
    auto back = ZqObjectPool<Item>::Get();
    EXPECT_EQ(back.get(), raw);
    auto fresh = ZqObjectPool<Item>::Get();
    EXPECT_NE(fresh, nullptr);
}

TEST(ZqObjectPool, TypesNeverShareInstancesAndClearDropsIdleOnes) {
    ZqObjectPool<RecordB>::Free(std::make_unique<RecordB>());
    EXPECT_EQ(ZqObjectPool<RecordB>::IdleCount(), 1u);
    struct Other {};
    EXPECT_EQ(ZqObjectPool<Other>::IdleCount(), 0u);
    ZqObjectPool<RecordB>::Clear();
    EXPECT_EQ(ZqObjectPool<RecordB>::IdleCount(), 0u);
}

// Made under the pool's lock (the stack was empty), so while its constructor
// blocks, the pool of this type stays locked.
struct Blocker {
    static inline std::latch* entered = nullptr;
    static inline std::latch* release = nullptr;
    // Signals entered before it waits, so the test can tell that construction has begun and the
    // lock is held. With both pointers null it passes straight through.
    Blocker() {
        if (entered) entered->count_down();
        if (release) release->wait();
    }
};

TEST(ZqObjectPool, OneTypesLockNeverBlocksAnotherTypesPool) {
    std::latch entered(1), release(1);
    Blocker::entered = &entered;
    Blocker::release = &release;
    std::thread holder([] { auto b = ZqObjectPool<Blocker>::Get(); });
    entered.wait();

    // The Blocker pool is locked now; other types must still work from other threads.
    auto other = std::async(std::launch::async, [] {
        auto r = ZqObjectPool<RecordB>::Get();
        r->value = 5;
        ZqObjectPool<RecordB>::Free(std::move(r));
        // The temporary pointer destroys the record once its value is read, so this case leaves no
        // idle RecordB to upset the exact counts of another case.
        return ZqObjectPool<RecordB>::Get()->value;
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(other.get(), 5);

    // The holder thread must be let go and joined before the function ends, because its
    // constructor waits on a latch that lives in this stack frame. The static pointers are cleared
    // only after the join, when the thread no longer reads them.
    release.count_down();
    holder.join();
    Blocker::entered = nullptr;
    Blocker::release = nullptr;
}

struct Throwing {
    static inline bool fail = false;
    // With an empty stack, Get runs this constructor while it holds the lock, so a throw unwinds
    // through the lock guard.
    Throwing() {
        if (fail) throw std::runtime_error("no memory for you");
    }
};

TEST(ZqObjectPool, ExceptionWhileLockedReachesCallerAndLeavesLockReleased) {
    Throwing::fail = true;
    EXPECT_THROW(ZqObjectPool<Throwing>::Get(), std::runtime_error);
    Throwing::fail = false;
    // Would deadlock if the lock had been left taken.
    auto ok = std::async(std::launch::async, [] { return ZqObjectPool<Throwing>::Get() != nullptr; });
    ASSERT_EQ(ok.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(ok.get());
}

TEST(ZqObjectPool, TakenOnOneThreadFreedOnAnother) {
    struct Body {
        int n = 0;
    };
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // kRounds needs no capture, being a compile-time constant that the loop only reads by
        // value.
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) {
                auto b = ZqObjectPool<Body>::Get();
                b->n = i;
                std::thread([b = std::move(b)]() mutable { ZqObjectPool<Body>::Free(std::move(b)); }).join();
            }
        });
    }
    for (auto& t : threads) t.join();
    // An outer thread has at most one Body out, because it joins the freeing thread before its
    // next round. A new Body is made only when none is idle, at which moment the other 3 threads
    // can hold at most 3. So the total ends between 1 and 4, all of them idle.
    EXPECT_GE(ZqObjectPool<Body>::IdleCount(), 1u);
    EXPECT_LE(ZqObjectPool<Body>::IdleCount(), static_cast<std::size_t>(kThreads));
}

} // namespace
} // namespace zq::ZqFw
