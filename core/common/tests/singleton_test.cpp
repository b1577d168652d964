/*
 * Checks the lifetime of single instances held by ZqSingleton and ComponentInstance: creation
 * under racing threads, replacement, reset and its order, and destruction at exit. Small holder
 * types write their names to one shared log as they are destroyed, and the tests compare that log
 * with the expected order. The fixture resets the holders around each of its tests, since their
 * state belongs to the process and would otherwise leak from one test to the next.
 */
#include "core/common/component_instance.h"
#include "core/common/singleton_registry.h"
#include "core/common/zq_singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zq {
namespace {

// Which instances were destroyed, in order, across the holders below.
std::vector<std::string>& destroyed() {
    static std::vector<std::string> d;
    return d;
}

struct First : ZqSingleton<First> {
    First() { ++made; }
    ~First() { destroyed().push_back("First"); }
    int value = 0;
    // Counts constructions over the whole process and is not set back by a reset, so a test must
    // compare it with a value taken beforehand.
    static inline std::atomic<int> made{0};
};

// Slow to make, so that racing readers arrive while the first is being made.
struct Slow : ZqSingleton<Slow> {
    Slow() {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    static inline std::atomic<int> made{0};
};

struct Second : ZqSingleton<Second> {
    ~Second() { destroyed().push_back("Second"); }
};

// At exit a singleton made later goes first; one made earlier that asks for
// it from its destructor must find none, not the freed one.
struct ClaimedAtExit : ZqSingleton<ClaimedAtExit> {
    int claims = 1;
};
struct ClaimerAtExit : ZqSingleton<ClaimerAtExit> {
    ~ClaimerAtExit() {
        ClaimedAtExit* c = ClaimedAtExit::TryInstance();
        // TryInstance is used because Instance would create a new object during exit. The text
        // goes to stderr, which is where a death test looks for its pattern.
        std::fprintf(stderr, c ? "claimed instance still there: %d\n" : "claimed instance gone\n", c ? c->claims : 0);
    }
};

// Keeps itself while a call of its own is under way, as the event bus does.
class Busy : public ZqSingleton<Busy> {
public:
    ~Busy() { destroyed().push_back("Busy"); }
    static void onForgotten(std::unique_ptr<Busy>& forgotten) {
        // std::move is only a cast, so forgotten still points to the instance while self_ is
        // reached through it. After the assignment the instance owns itself and the caller's
        // pointer is empty; when not busy, the pointer is left alone and the caller still owns the
        // instance.
        if (forgotten->busy_) forgotten->self_ = std::move(forgotten);
    }
    // Runs fn while busy; forgotten meanwhile, the instance goes when fn returns.
    template <class F>
    void whileBusy(F&& fn) {
        busy_ = true;
        fn();
        busy_ = false;
        // The local takes ownership and ends with this statement, which destroys the object whose
        // method is running. It must therefore stay last: no member may be touched after it, and
        // busy_ is cleared before.
        if (self_) auto dying = std::move(self_);
    }

private:
    bool busy_ = false;
    std::unique_ptr<Busy> self_;
};

struct Late : ZqSingleton<Late> {
    ~Late() { destroyed().push_back("Late"); }
};
struct Early : ZqSingleton<Early> {
    ~Early() { destroyed().push_back("Early"); }
};

class Panel : public Component, public ComponentInstance<Panel> {
public:
    const char* typeName() const override { return "Panel"; }
    void awake() override { SetInstance(this); }
};

class Singletons : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the clearing because it may itself destroy leftover instances,
        // and their names must not stay in the log.
        resetSingletons();
        destroyed().clear();
    }
    void TearDown() override { resetSingletons(); }
};

TEST_F(Singletons, FirstUseCreatesOnceAcrossThreads) {
    const int before = First::made;
    std::vector<std::thread> threads;
    std::vector<First*> seen(8, nullptr);
    // Holds the threads back until all have been started, so that their first calls fall close
    // together. Each writes its own element of a vector already at full size, so the writes need
    // no lock.
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &First::Instance();
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(First::made - before, 1);
    for (First* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST_F(Singletons, ReadersRacingASlowCreationGetTheOneInstance) {
    for (int threadsCount : {2, 8}) {
        SCOPED_TRACE(threadsCount);
        // The round with 2 threads leaves an instance behind; without this reset the round with 8
        // would create none and the difference below would be 0, not 1.
        Slow::ResetInstance();
        const int before = Slow::made;
        std::vector<Slow*> seen(static_cast<std::size_t>(threadsCount), nullptr);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                // Each thread reports in and then waits for the rest, so none can finish the slow
                // creation before the others have started.
                ++ready;
                while (ready < threadsCount) std::this_thread::yield();
                seen[i] = &Slow::Instance();
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(Slow::made - before, 1) << "checked again under the lock";
        for (Slow* p : seen) EXPECT_EQ(p, seen[0]);
    }
}

TEST_F(Singletons, SetResetAndTryInstance) {
    EXPECT_EQ(First::TryInstance(), nullptr) << "reading without creating";
    auto replacement = std::make_unique<First>();
    replacement->value = 7;
    // Taken before the move, which empties replacement; the address shows that the holder keeps
    // this very object and not a copy.
    First* raw = replacement.get();
    First::SetInstance(std::move(replacement));
    EXPECT_EQ(&First::Instance(), raw);
    EXPECT_EQ(First::Instance().value, 7);

    First::ResetInstance();
    EXPECT_EQ(destroyed(), std::vector<std::string>{"First"});
    EXPECT_EQ(First::TryInstance(), nullptr);
    EXPECT_EQ(First::Instance().value, 0) << "the next use creates a fresh one";
}

TEST_F(Singletons, ResetSingletonsForgetsEveryHolderLatestFirst) {
    Engine engine;
    First::Instance().value = 3;
    Second::Instance();
    GameObject& g = GameObject::create("panel");
    Panel& panel = g.addComponent<Panel>();
    ASSERT_EQ(Panel::Instance(), &panel);

    resetSingletons();
    EXPECT_EQ(Panel::Instance(), nullptr) << "the component instance is forgotten, the component stays";
    EXPECT_EQ(g.getComponent<Panel>(), &panel);
    EXPECT_EQ(First::TryInstance(), nullptr);
    EXPECT_EQ(Second::TryInstance(), nullptr);
    // The holders registered in this process's first test order; whatever it
    // was, each holder's instance went exactly once.
    std::vector<std::string> got = destroyed();
    // Sorted because the order depends on which test first used each holder; the comparison still
    // catches a missing or doubled destruction.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(First::Instance().value, 0);
}

TEST_F(Singletons, ResetOrderIsTheReverseOfFirstUse) {
    // Only this test uses these two, so their first use is the one here.
    Late::Instance();
    Early::Instance();
    // A repeated use must not change the order. First uses run Late, Early, so the reset destroys
    // Early, then Late; if the latest use counted, the log would read Late, Early.
    Late::Instance();
    resetSingletons();
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"Early", "Late"}));
}

TEST_F(Singletons, AnInstanceForgottenWhileBusyLivesUntilItsCallReturns) {
    Busy& b = Busy::Instance();
    b.whileBusy([&] {
        // The reset reaches the instance while busy_ is true, so it moves into its own self_:
        // nothing is logged yet, though the holder is already empty. It is destroyed as whileBusy
        // ends, and b must not be used after that.
        resetSingletons();
        EXPECT_TRUE(destroyed().empty()) << "still inside its own call";
        EXPECT_EQ(Busy::TryInstance(), nullptr) << "but no longer the single instance";
    });
    EXPECT_EQ(destroyed(), std::vector<std::string>{"Busy"});
    EXPECT_NE(&Busy::Instance(), nullptr);
}

TEST_F(Singletons, ComponentInstanceReadsNullOnceDestroyed) {
    Engine engine;
    GameObject& g = GameObject::create("panel");
    g.addComponent<Panel>();
    ASSERT_NE(Panel::Instance(), nullptr);
    destroy(g);
    // Null is expected only after an engine step; the test makes no claim about the moment between
    // destroy and the step.
    engine.step(0.1);
    EXPECT_EQ(Panel::Instance(), nullptr);
}

// The threadsafe style runs the test afresh in a child process, so the exit does not end the test
// run. The claimer is created first and so destroyed last, when the claimed instance has already
// gone. std::exit is needed because it runs the destructors of static objects.
TEST(ZqSingletonDeathTest, AnInstanceGoneAtExitReadsAsNoneFromALaterDestructor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ClaimerAtExit::Instance();
            ClaimedAtExit::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "claimed instance gone");
}

} // namespace
} // namespace zq
