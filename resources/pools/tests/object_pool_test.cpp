/*
 * Exercises ObjectPool with its get and release hooks, then the static Pool and ListPool, which
 * are chosen by item type. The ObjectPool cases build a local pool, so their counts start at zero.
 * Reuse is shown by comparing the addresses that come back, since counts alone would not tell a
 * reused instance from a new one.
 */
#include "resources/pools/object_pool.h"

#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::ZqFw {
namespace {

struct Item {
    int id = 0;
};

TEST(ObjectPool, CountsAndHooks) {
    int gets = 0, releases = 0;
    ObjectPool<Item> pool([&](const std::shared_ptr<Item>&) { ++gets; },
                          [&](const std::shared_ptr<Item>&) { ++releases; });
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.CountInactive(), 0);

    auto a = pool.Get();
    auto b = pool.Get();
    pool.Release(a);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(gets, 2);
    EXPECT_EQ(releases, 1);

    auto again = pool.Get();
    EXPECT_EQ(again, a) << "an idle instance is reused before a new one is made";
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(gets, 3);

    // The total is overwritten by hand while nothing is idle, because again took the one idle item
    // back. Active is the total less the idle ones, here 10 - 0 = 10.
    pool.SetCountAll(10);
    EXPECT_EQ(pool.CountActive(), 10);
}

TEST(ObjectPool, ReleasingTheTopElementAgainIsReportedAndNotKeptTwice) {
    LogCapture log;
    int releases = 0;
    ObjectPool<Item> pool({}, [&](const std::shared_ptr<Item>&) { ++releases; });
    auto a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "Internal error. Trying to destroy object that is already released to pool."});
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(releases, 1);
    // Only one entry is idle, so x takes it and y has to be newly made. Had a been kept twice, x
    // and y would be the same object.
    auto x = pool.Get();
    auto y = pool.Get();
    EXPECT_NE(x, y);
}

TEST(ObjectPool, OnlyTheTopIsComparedForDoubleRelease) {
    LogCapture log;
    ObjectPool<Item> pool;
    auto a = pool.Get();
    auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    pool.Release(a); // a is below b: not detected
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    // The entries are a, b, a: three idle entries that stand for two objects.
    EXPECT_EQ(pool.CountInactive(), 3);
}

TEST(Pool, OnePoolPerItemType) {
    struct Href {
        std::string url;
    };
    auto a = Pool<Href>::Get();
    a->url = "x";
    // The address is noted before a is moved away, so the next take can be compared with it.
    Href* raw = a.get();
    Pool<Href>::Release(std::move(a));
    auto b = Pool<Href>::Get();
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(b->url, "x") << "plain pools never reset their items";
    struct Sprite {};
    EXPECT_NE(Pool<Sprite>::Get(), nullptr);
}

TEST(ListPool, ReleasedListComesBackEmpty) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    auto* raw = list.get();
    ListPool<int>::Release(std::move(list));
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());

    std::vector<int> loose{4, 5};
    ListPool<int>::Clear(loose);
    EXPECT_TRUE(loose.empty());
}

} // namespace
} // namespace zq::ZqFw
