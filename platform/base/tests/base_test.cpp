/*
 * Checks the base layer's values, delegates, log, random generator, clocks, main-thread hand-off
 * and path test. The log and the bound thread are process-wide, so the tests that use them put
 * them back: the capture unregisters when it leaves scope, and the main-thread tests end with no
 * thread bound. Tests that start threads join them before comparing final results.
 */
#include "platform/base/clock.h"
#include "platform/base/delegate.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/random.h"
#include "platform/base/relative_path.h"
#include "platform/base/value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zq {
namespace {

// The smallest concrete Object: it supplies the two names the base leaves pure, and the text "hero
// (Thing)" expected below is made of both.
class Thing : public Object {
public:
    explicit Thing(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    const char* typeName() const override { return "Thing"; }

private:
    std::string name_;
};

TEST(Value, KindsAndConversions) {
    EXPECT_EQ(Value().kind(), Value::Kind::Nil);
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(true).kind(), Value::Kind::Flag);
    EXPECT_EQ(Value(7).kind(), Value::Kind::Integer);
    EXPECT_EQ(Value(2.5f).kind(), Value::Kind::Float);
    EXPECT_EQ(Value(2.5).kind(), Value::Kind::Double);
    EXPECT_EQ(Value("x").kind(), Value::Kind::Text);
    // Conversion cuts toward zero; rounding down would give -3.
    EXPECT_EQ(Value(-2.9f).asInteger(), -2);
    EXPECT_EQ(Value(2.9).asInteger(), 2);
    EXPECT_DOUBLE_EQ(Value(7).asNumber(), 7.0);
    // Text is not converted to an integer here, so the argument comes back as the fallback.
    EXPECT_EQ(Value("x").asInteger(42), 42);
    EXPECT_EQ(Value(1) == Value(1.0f), false) << "different kinds never compare equal";
    EXPECT_EQ(Value("ab"), Value(std::string("ab")));
}

TEST(Value, EngineObjectReadsNullOnceDestroyed) {
    auto t = std::make_shared<Thing>("hero");
    Value v(std::static_pointer_cast<Object>(t));
    EXPECT_FALSE(v.isNull());
    EXPECT_EQ(v.asObjectOf<Thing>().get(), t.get());
    EXPECT_EQ(v.toString(), "hero (Thing)");
    Value same(std::static_pointer_cast<Object>(t));
    EXPECT_EQ(v, same);
    // Both v and same are still alive here, so reading null afterwards shows that neither keeps
    // the object alive.
    t.reset();
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.asObject(), nullptr);
}

TEST(Value, BoxedObjectsUnboxByType) {
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    Value v = Value::box(list);
    EXPECT_EQ(v.kind(), Value::Kind::Any);
    // Shared pointers compare by address, so this expects the very same vector back, not an equal
    // copy.
    EXPECT_EQ(v.unbox<std::vector<int>>(), list);
    EXPECT_EQ(v.unbox<std::string>(), nullptr);
}

struct Counter {
    int n = 0;
    void add(int k) { n += k; }
    void sub(int k) { n -= k; }
};
// Two functions with the same empty body, so that only their addresses can tell them apart.
void freeAdd(int) {}
void freeOther(int) {}

TEST(Delegate, IdentityOfFunctionsMethodsAndCallables) {
    Counter a, b;
    using D = Delegate<void(int)>;
    // Each side is built separately, so equality has to come from the target and the method
    // together; the next two lines change one of them at a time.
    EXPECT_EQ(D::of(&a, &Counter::add), D::of(&a, &Counter::add));
    EXPECT_FALSE(D::of(&a, &Counter::add) == D::of(&b, &Counter::add));
    EXPECT_FALSE(D::of(&a, &Counter::add) == D::of(&a, &Counter::sub));
    EXPECT_EQ(D::of(&freeAdd), D::of(&freeAdd));
    EXPECT_FALSE(D::of(&freeAdd) == D::of(&freeOther));
    // A callable has no target and method to compare, so only a copy of the same delegate is
    // expected to be equal, not one built from a lambda that looks the same.
    auto l1 = D::from([](int) {});
    auto copy = l1;
    EXPECT_EQ(l1, copy);
    EXPECT_FALSE(l1 == D::from([](int) {}));
    EXPECT_TRUE(D() == nullptr);
    EXPECT_FALSE(D() == D()) << "empty delegates are no handler at all";
    D::of(&a, &Counter::add)(5);
    EXPECT_EQ(a.n, 5);
}

TEST(Delegate, WeaklyBoundTargetIsInertOnceGone) {
    auto c = std::make_shared<Counter>();
    auto d = Delegate<void(int)>::of(c, &Counter::add);
    d(3);
    EXPECT_EQ(c->n, 3);
    // Drops the test's only strong reference; the delegate was made from the shared pointer and
    // must not keep the Counter alive itself.
    c.reset();
    d(3); // must not touch freed memory
}

TEST(EngineLog, CaptureSeesExactTextsFromAnyThread) {
    LogCapture cap;
    EngineLog::instance().info("InitGame start !");
    std::thread t([] { EngineLog::instance().error("SendAndRevMsgThread Exception: x"); });
    // Joined before the checks, so the worker's line is sure to have been captured.
    t.join();
    // Compares the whole list, so a stray extra info line would fail the test too.
    EXPECT_EQ(cap.texts(LogLevel::Info), std::vector<std::string>{"InitGame start !"});
    EXPECT_EQ(cap.count(LogLevel::Error), 1u);
    EXPECT_TRUE(cap.contains("Exception: x"));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7), c(8);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Carries on from the state after eight draws. The seed is fixed, so every run checks the same
    // thousand pairs of values.
    for (int i = 0; i < 1000; ++i) {
        int r = a.range(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        float f = a.value();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
    // An empty range returns its lower bound, without drawing a number.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(Clock, WallClockDatesAndTimeZone) {
    // 2024-02-29 23:30:15.250 UTC, a Thursday.
    FixedWallClock w(1709249415250, 60);
    DateTime u = w.utc();
    EXPECT_EQ(u.year, 2024);
    EXPECT_EQ(u.month, 2);
    EXPECT_EQ(u.day, 29);
    EXPECT_EQ(u.hour, 23);
    EXPECT_EQ(u.minute, 30);
    EXPECT_EQ(u.second, 15);
    EXPECT_EQ(u.millisecond, 250);
    EXPECT_EQ(u.dayOfWeek, 4);
    // January's 31 days plus 29 make 60, so the count starts at 1 for the first of January.
    EXPECT_EQ(u.dayOfYear, 60);
    // The clock's second argument puts local time 60 minutes ahead: 23:30 on 29 February becomes
    // 00:30 on 1 March, which carries through hour, day and month.
    DateTime l = w.local();
    EXPECT_EQ(l.month, 3);
    EXPECT_EQ(l.day, 1);
    EXPECT_EQ(l.hour, 0);
}

TEST(Clock, GameTimeFollowsTheTimeScale) {
    GameTime t;
    t.beginFrame(0.1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.1f);
    // Set before beginFrame, so it already applies to the frame that starts next.
    t.setTimeScale(0.5f);
    t.beginFrame(0.1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
    t.setTimeScale(0);
    t.beginFrame(0.1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.f);
    // The scaled steps are 0.1, 0.05 and 0, which add up to 0.15, while the unscaled ones add up
    // to 0.3. The frame at scale 0 still counts as a frame.
    EXPECT_NEAR(t.time(), 0.15, 1e-6);
    EXPECT_NEAR(t.unscaledTime(), 0.3, 1e-6);
    EXPECT_EQ(t.frameCount(), 3);
}

TEST(MainThread, NoThreadIsTheMainThreadWhileNoneIsBound) {
    // The binding is shared by the whole process, so the test clears it first instead of relying
    // on what ran before.
    MainThread::unbind();
    EXPECT_FALSE(MainThread::isCurrent());
    // Starts as true, so the check passes only if the thread really ran and wrote false.
    bool worker = true;
    std::thread([&] { worker = MainThread::isCurrent(); }).join();
    EXPECT_FALSE(worker);
    MainThread::bindCurrent();
    EXPECT_TRUE(MainThread::isCurrent());
    std::thread([&] { worker = MainThread::isCurrent(); }).join();
    EXPECT_FALSE(worker);
    MainThread::unbind();
    EXPECT_FALSE(MainThread::isCurrent());
}

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheDrainingThread) {
    MainThread::bindCurrent();
    MainThreadQueue q;
    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            EXPECT_FALSE(MainThread::isCurrent());
            for (int i = 0; i < 100; ++i) {
                q.post([] { EXPECT_TRUE(MainThread::isCurrent()); });
                // Counted after the post, so a count of 800 means that all 8 x 100 items have gone
                // into the queue.
                ++posted;
            }
        });
    std::size_t ran = 0;
    while (posted.load() < 800) ran += q.drain();
    for (auto& th : threads) th.join();
    // Items posted after the loop's last drain can still be waiting when the count reaches 800, so
    // one more drain is needed for the total to be exact.
    ran += q.drain();
    EXPECT_EQ(ran, 800u);
    MainThread::unbind();
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST(RelativePath, OnlyPathsThatStayInsideTheirFolderAreSafe) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Two dots count only as a whole step, so "a..b/c" and "..a" pass. A ".." step is refused even
    // where the path would end up inside the folder, as in "a\..\x", and also as the last step
    // with no separator after it.
    for (Case c : {Case{"Lua/Main.lua", true}, Case{"a/b/c.txt", true}, Case{"a..b/c", true},
                   Case{"..a", true}, Case{"", false}, Case{"/etc/passwd", false}, Case{"\\share\\x", false},
                   Case{"C:/x", false}, Case{"..", false}, Case{"../x", false}, Case{"a/../../x", false},
                   Case{"a\\..\\x", false}, Case{"a/..", false}})
        EXPECT_EQ(isSafeRelativePath(c.path), c.safe) << c.path;
}

} // namespace
} // namespace zq
