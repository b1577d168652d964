/*
 * Checks ClassPool's counts, order and hooks by numbering the instances it creates. Counters
 * supplies the create function and both hooks, so a test can tell a reused instance from a new one
 * and see which hooks ran.
 */
#include "resources/pools/class_pool.h"

#include <gtest/gtest.h>

namespace zq::Utility {
namespace {

struct Change {
    int serial = 0;
};

// The functions it returns keep a pointer to this object, so it must be declared before the pool
// and outlive it.
struct Counters {
    int created = 0, gets = 0, releases = 0;
    ClassPool<Change>::CreateFn create() {
        return [this] {
            auto c = std::make_shared<Change>();
            // Serials start at 1 and follow the order of creation.
            c->serial = ++created;
            return c;
        };
    }
    ClassPool<Change>::Action onGet() {
        return [this](const std::shared_ptr<Change>&) { ++gets; };
    }
    ClassPool<Change>::Action onRelease() {
        return [this](const std::shared_ptr<Change>&) { ++releases; };
    }
};

TEST(ClassPool, OneArgumentConstructorMakesSixteenInAdvance) {
    Counters c;
    ClassPool<Change> pool(c.create());
    EXPECT_EQ(c.created, 16);
    EXPECT_EQ(pool.IdleCount(), 16);
    EXPECT_EQ(pool.Capacity(), ClassPool<Change>::DEFAULT_CAPCITY);
}

TEST(ClassPool, ReservedInstancesAreBoundedByCapacity) {
    struct Case {
        int reserved, capacity, made;
    };
    // The smaller of the two numbers wins. Zero capacity must make nothing, since the ring then
    // has no slots, and a negative reserve counts as none.
    for (Case k :
         {Case{50, 32, 32}, Case{0, 32, 0}, Case{16, 0, 0}, Case{1, 1, 1}, Case{5, 32, 5}, Case{-3, 8, 0}}) {
        Counters c;
        ClassPool<Change> pool(c.create(), c.onGet(), c.onRelease(), k.reserved, k.capacity);
        EXPECT_EQ(c.created, k.made) << k.reserved << "/" << k.capacity;
        EXPECT_EQ(pool.IdleCount(), k.made);
        EXPECT_EQ(c.releases, k.made) << "reserved instances pass through the release hook";
        EXPECT_EQ(c.gets, 0);
    }
}

TEST(ClassPool, FullPoolRunsReleaseHookAndDropsTheItem) {
    Counters c;
    ClassPool<Change> pool(c.create(), c.onGet(), c.onRelease(), 32, 32);
    ASSERT_EQ(pool.IdleCount(), 32);
    auto extra = std::make_shared<Change>();
    pool.Release(extra);
    // 32 calls from filling the pool in the constructor and one for the item that was dropped.
    EXPECT_EQ(c.releases, 33);
    EXPECT_EQ(pool.IdleCount(), 32);
    // Draining the pool shows that the extra item did not replace one already kept.
    for (int i = 0; i < 32; ++i) EXPECT_NE(pool.Get(), extra);
}

TEST(ClassPool, OldestFirstAndGetHookOnlyOnPooledInstances) {
    Counters c;
    ClassPool<Change> pool(c.create(), c.onGet(), c.onRelease(), 3, 4);
    // The instance is not released again, so the pool shrinks by one with each of these calls.
    EXPECT_EQ(pool.Get()->serial, 1);
    EXPECT_EQ(pool.Get()->serial, 2);
    auto third = pool.Get();
    EXPECT_EQ(third->serial, 3);
    EXPECT_EQ(c.gets, 3);

    auto made = pool.Get(); // empty now: created, no get hook
    EXPECT_EQ(made->serial, 4);
    EXPECT_EQ(c.gets, 3);

    pool.Release(made);
    pool.Release(third);
    // Made was released before third, so it comes out first; a stack would return third.
    EXPECT_EQ(pool.Get(), made);
    EXPECT_EQ(pool.Get(), third);
    EXPECT_EQ(c.gets, 5);
}

// With two slots, a round makes three gets and three releases, moving the head on by one. The next
// round starts at the other slot, so both positions of the ring are covered.
TEST(ClassPool, WrapsAroundItsQueue) {
    Counters c;
    ClassPool<Change> pool(c.create(), {}, {}, 2, 2);
    for (int round = 0; round < 5; ++round) {
        auto a = pool.Get();
        auto b = pool.Get();
        pool.Release(b);
        pool.Release(a);
        EXPECT_EQ(pool.Get(), b);
        pool.Release(b);
        EXPECT_EQ(pool.IdleCount(), 2);
    }
    // No get finds the pool empty, so only the two reserved instances are ever made.
    EXPECT_EQ(c.created, 2);
}

// Without a create function the reserve of 16 is skipped, but the pool still keeps and returns
// what is released to it.
TEST(ClassPool, EmptyPoolWithoutCreateFunctionGivesNull) {
    ClassPool<Change> pool(nullptr, {}, {}, 16, 32);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.Get(), nullptr);
    auto c = std::make_shared<Change>();
    pool.Release(c);
    EXPECT_EQ(pool.Get(), c);
}

} // namespace
} // namespace zq::Utility
