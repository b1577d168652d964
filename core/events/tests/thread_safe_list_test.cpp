/*
 * Checks the locked list on one thread and across threads: its list operations, the exceptions for
 * bad arguments, the enumerator and the sharing of its lock. The tests see the lock from outside,
 * by letting a second thread call the list while or after the first one uses it. A live enumerator
 * holds the read lock until it is disposed, so other readers get through and a writer waits.
 */
#include "core/events/zq_thread_safe_list.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace zq {
namespace {

using namespace std::chrono_literals;

// Fails instead of hanging when a lock is never released.
template <class F>
bool completes(F&& f) {
    auto done = std::async(std::launch::async, std::forward<F>(f));
    return done.wait_for(10s) == std::future_status::ready;
}

TEST(ZqThreadSafeList, ListOperations) {
    ZqThreadSafeList<int> list;
    EXPECT_FALSE(list.IsReadOnly());
    list.Add(1);
    list.Add(2);
    list.Add(1);
    // Goes in ahead of the item at index 1, so the list reads 1, 9, 2, 1 from here and 9, 2, 1
    // after Remove(1).
    list.Insert(1, 9);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(list.IndexOf(1), 0);
    EXPECT_EQ(list.IndexOf(7), -1);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.IndexOf(1), 2) << "only the first occurrence goes";
    EXPECT_FALSE(list.Remove(7));
    list[0] = 5;
    EXPECT_EQ(static_cast<int>(list[0]), 5);
    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 2);

    std::array<int, 4> out{0, 0, 0, 0};
    // The 1 is the start in the target: the list 2, 1 lands in out[1] and out[2], and the zeros
    // around it must stay.
    list.CopyTo(out, 1);
    EXPECT_EQ(out, (std::array<int, 4>{0, 2, 1, 0}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ZqThreadSafeList, FailuresReleaseTheLock) {
    ZqThreadSafeList<int> list;
    list.Add(1);
    std::array<int, 1> small{};
    EXPECT_THROW(list.RemoveAt(3), std::out_of_range);
    EXPECT_THROW((void)std::as_const(list)[-1], std::out_of_range);
    EXPECT_THROW(list.Insert(5, 0), std::out_of_range);
    // One item written from index 1 does not fit an array of one, which is reported differently
    // from the negative start below.
    EXPECT_THROW(list.CopyTo(small, 1), std::invalid_argument);
    EXPECT_THROW(list.CopyTo(small, -1), std::out_of_range);
    EXPECT_THROW(list.SetAt(1, 0), std::out_of_range);
    EXPECT_TRUE(completes([&] { list.Add(2); }));
    EXPECT_EQ(list.Count(), 2);
}

TEST(ZqThreadSafeList, EnumeratorWalksInOrder) {
    ZqThreadSafeList<int> list;
    for (int i = 0; i < 3; ++i) list.Add(i * 10);
    auto e = list.GetEnumerator();
    EXPECT_THROW((void)e.Current(), std::out_of_range);
    std::vector<int> seen;
    while (e.MoveNext()) seen.push_back(e.Current());
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
    EXPECT_FALSE(e.MoveNext());
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 0);
    e.Dispose();
    e.Dispose(); // a second dispose does nothing
    // e is still in scope, so this Add gets through only because Dispose gave up the read lock.
    EXPECT_TRUE(completes([&] { list.Add(30); }));
}

TEST(ZqThreadSafeList, ReadThenWriteFromAnotherThread) {
    ZqThreadSafeList<int> list;
    EXPECT_FALSE(list.Contains(4));
    EXPECT_TRUE(completes([&] { list.Add(4); }));
    EXPECT_TRUE(list.Contains(4));
}

TEST(ZqThreadSafeList, WriterWaitsForALiveEnumerator) {
    ZqThreadSafeList<int> list;
    list.Add(1);
    std::atomic<bool> added{false};
    std::thread writer;
    {
        auto e = list.GetEnumerator();
        writer = std::thread([&] {
            list.Add(2);
            added = true;
        });
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(added.load()) << "Add finished while the walk held the read lock";
        while (e.MoveNext()) {
        }
    }
    // Joined after the block, since the writer can be waiting for the lock that e holds inside it.
    writer.join();
    EXPECT_TRUE(added.load());
    EXPECT_EQ(list.Count(), 2);
}

TEST(ZqThreadSafeList, ReadersShareTheLock) {
    ZqThreadSafeList<int> list;
    list.Add(7);
    auto e = list.GetEnumerator(); // this thread reads...
    int count = 0, first = 0;
    EXPECT_TRUE(completes([&] { // ...and so does another, at the same time
        count = list.Count();
        first = list[0];
    }));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, 7);
}

} // namespace
} // namespace zq
