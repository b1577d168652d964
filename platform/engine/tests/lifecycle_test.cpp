/*
 * Drives an engine frame by frame and compares the callbacks its components report with the order
 * expected. Recorders append lines such as "a.update" to the journal j, which tests clear to look
 * at one stretch alone; errors are read from the log. The tests go from creation, start and the
 * updates through enabling, destruction and exceptions to the phases of a frame and the engine's
 * own end. The EngineInstance tests use no fixture, since a second engine cannot be made while one
 * lives.
 */
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace zq;
using namespace zq::test;
using ::testing::ElementsAre;

namespace {

struct Lifecycle : EngineFixture, ::testing::Test {};

TEST_F(Lifecycle, CreationWorkRunsInsideAddAndStartBeforeFirstUpdate) {
    auto& go = GameObject::create("hero");
    go.addComponent<Recorder>(&j, "a");
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable"));
    // The fixed step is as long as the frame, so exactly one fixed update falls due and the full
    // order of a first frame shows.
    engine.time().setFixedDeltaTime(0.5f);
    engine.step(0.5);
    EXPECT_THAT(j,
                ElementsAre("a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"));
    j.clear();
    destroyImmediate(go);
    EXPECT_THAT(j, ElementsAre("a.onDisable", "a.onDestroy"));
}

TEST_F(Lifecycle, ComponentAddedDuringStartStartsAndUpdatesInTheSameFrame) {
    auto& go = GameObject::create("root");
    auto& a = go.addComponent<Recorder>(&j, "a");
    a.onCall = [&](Recorder& self, const std::string& what) {
        // Awake and onEnable of b run inside this call, while the start pass is still under way.
        // The pass goes on to components queued meanwhile, so b.start comes before the first
        // update of either.
        if (what == "start") self.gameObject().addComponent<Recorder>(&j, "b");
    };
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable", "a.start", "b.awake", "b.onEnable", "b.start",
                               "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"));
}

TEST_F(Lifecycle, OnlyComponentsAliveAtTheirTurnStart) {
    // Waiting components destroyed before the pass or during it (by an
    // earlier one's start) never start; the others, and those added on the
    // way, start in queue order.
    auto& a = GameObject::create("a").addComponent<Recorder>(&j, "a");
    auto& b = GameObject::create("b");
    b.addComponent<Recorder>(&j, "b");
    auto& c = GameObject::create("c").addComponent<Recorder>(&j, "c");
    auto& e = GameObject::create("e");
    e.addComponent<Recorder>(&j, "e");
    GameObject::create("f").addComponent<Recorder>(&j, "f");
    a.onCall = [&](Recorder& self, const std::string& what) {
        if (what != "start") return;
        for (const char* name : {"d1", "d2", "d3"}) self.gameObject().addComponent<Recorder>(&j, name);
        destroyImmediate(c);
        destroyImmediate(e);
    };
    destroyImmediate(b);
    GameObject::create("g").addComponent<Recorder>(&j, "g");
    engine.step(0.1);
    std::vector<std::string> starts;
    for (const auto& line : j)
        if (line.ends_with(".start")) starts.push_back(line);
    // The queue before the frame is a, b, c, e, f, g, with b already destroyed. The start of a
    // adds d1 to d3 behind g and destroys c and e, which leaves a, f, g, d1, d2, d3.
    EXPECT_THAT(starts, ElementsAre("a.start", "f.start", "g.start", "d1.start", "d2.start", "d3.start"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    auto& go = GameObject::create("root");
    auto& a = go.addComponent<Recorder>(&j, "a");
    // Update runs every frame; without this flag the second step would add another b.
    bool added = false;
    a.onCall = [&](Recorder& self, const std::string& what) {
        if (what == "update" && !added) {
            added = true;
            self.gameObject().addComponent<Recorder>(&j, "b");
        }
    };
    engine.step(0.1);
    // The start pass of this frame is over when b arrives, so b gets no start, and without a start
    // no late update either, though that phase is still to come.
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable", "a.start", "a.update", "b.awake", "b.onEnable",
                               "a.lateUpdate"));
    j.clear();
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"));
}

TEST_F(Lifecycle, FixedCatchUpIsBoundedByTheMaximumFrameTime) {
    GameObject::create("g").addComponent<Recorder>(&j, "a");
    engine.time().setFixedDeltaTime(0.02f);
    // 1/3 s of maximum frame time covers 17 steps of 0.02 s; twice that at a
    // time scale of 2. What lies beyond is skipped: afterwards fixed time is
    // less than a step behind game time.
    struct Case {
        double dt;
        float timeScale;
        std::size_t fixedSteps;
    } cases[] = {{0.1, 1, 5}, {1e6, 1, 17}, {0.02, 1, 1}, {1e6, 2, 34}, {0.2, 2, 20}, {1e20, 1, 17}};
    // 0.1 s holds 5 steps of 0.02 s. At the limit 1/3 s holds 16.7 steps, rounded up to 17, and at
    // time scale 2 it is 33.3, so 34; 0.2 s at scale 2 is 0.4 s of game time and 20 steps. The
    // cases share one engine, so a backlog left by the first long frame would show as extra steps
    // in the 0.02 s case after it.
    for (auto c : cases) {
        engine.time().setTimeScale(c.timeScale);
        j.clear();
        engine.step(c.dt);
        EXPECT_EQ(only(j, ".fixedUpdate").size(), c.fixedSteps) << "dt " << c.dt;
        EXPECT_LT(engine.time().time() - engine.time().fixedTime(), 0.02) << "dt " << c.dt;
    }
}

TEST_F(Lifecycle, AFrameTimeThatIsNotAFiniteNonNegativeNumberIsRefused) {
    GameObject::create("g").addComponent<Recorder>(&j, "a");
    j.clear();
    const std::int64_t before = engine.time().frameCount();
    // The value -1e-9 shows that there is no tolerance just below zero.
    for (double dt : {-1.0, -1e-9, std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(engine.step(dt), std::invalid_argument) << dt;
    // The refusal comes before any work: the frame is not counted, and even the start that a is
    // waiting for has not run.
    EXPECT_EQ(engine.time().frameCount(), before);
    EXPECT_TRUE(j.empty());
}

TEST_F(Lifecycle, FixedStepRunsZeroOneOrSeveralTimesAFrame) {
    GameObject::create("g").addComponent<Recorder>(&j, "a");
    engine.time().setFixedDeltaTime(0.25f);
    engine.setMaximumDeltaTime(1.0); // the 0.75 s frame stays within it
    struct Case {
        double dt;
        std::size_t fixedSteps;
    } cases[] = {{0.125, 0}, {0.125, 1}, {0.75, 3}, {0.0, 0}, {0.25, 1}};
    // Time short of a step is carried over: the first 0.125 s runs none, the second fills 0.25 s
    // and runs one, and 0.75 s runs three. A frame of 0 s still has its one update. These
    // fractions are exact in binary, so rounding cannot shift a count.
    for (auto c : cases) {
        j.clear();
        engine.step(c.dt);
        EXPECT_EQ(only(j, ".fixedUpdate").size(), c.fixedSteps) << "dt " << c.dt;
        EXPECT_EQ(only(j, ".update").size(), 1u);
    }
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    GameObject::create("g").addComponent<Recorder>(&j, "a");
    engine.time().setFixedDeltaTime(0.25f);
    engine.time().setTimeScale(0);
    engine.step(1.0);
    EXPECT_TRUE(only(j, ".fixedUpdate").empty());
    // At this scale the 1 s frame is 0.5 s of game time, two steps of 0.25 s. The second spent at
    // scale 0 must not be made up for, or the count would be higher.
    engine.time().setTimeScale(0.5f);
    engine.step(1.0);
    EXPECT_EQ(only(j, ".fixedUpdate").size(), 2u);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesAndEnablingResumesWithoutSecondStart) {
    auto& a = GameObject::create("g").addComponent<Recorder>(&j, "a");
    engine.step(0.1);
    j.clear();
    a.setEnabled(false);
    engine.step(0.1);
    a.setEnabled(true);
    engine.step(0.1);
    // The frame between the two calls leaves no line. Enabling again brings a new onEnable but no
    // a.start, since that ran in the first frame.
    EXPECT_THAT(j, ElementsAre("a.onDisable", "a.onEnable", "a.update", "a.lateUpdate"));
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto& a = GameObject::create("g").addComponent<Recorder>(&j, "a");
    // Awake and onEnable have already run inside addComponent; only the start is still due, and it
    // is held back rather than lost.
    a.setEnabled(false);
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable", "a.onDisable"));
    a.setEnabled(true);
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable", "a.onDisable", "a.onEnable", "a.start", "a.update",
                               "a.lateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    auto& parent = GameObject::create("parent");
    parent.setActive(false);
    auto& child = GameObject::create("child", &parent.transform());
    child.addComponent<Recorder>(&j, "c");
    engine.step(0.1);
    EXPECT_TRUE(j.empty());
    // The child's own flag stays true; only the answer that takes its parents into account is
    // false.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // Activating the parent runs the child's delayed awake and onEnable at once, with no step
    // needed.
    parent.setActive(true);
    EXPECT_THAT(j, ElementsAre("c.awake", "c.onEnable"));
    parent.setActive(false);
    EXPECT_THAT(j, ElementsAre("c.awake", "c.onEnable", "c.onDisable"));
}

TEST_F(Lifecycle, DeferredDestroyRunsAtTheEndOfTheFrame) {
    auto& a = GameObject::create("a").addComponent<Recorder>(&j, "a");
    auto& b = GameObject::create("b").addComponent<Recorder>(&j, "b");
    a.onCall = [&](Recorder& self, const std::string& what) {
        if (what == "update") destroy(self.gameObject());
    };
    engine.step(0.1);
    // "a" still has its late update: the destroy waits for the Destroys phase.
    EXPECT_THAT(only(j, "lateUpdate"), ElementsAre("a.lateUpdate", "b.lateUpdate"));
    EXPECT_EQ(j.back(), "a.onDestroy");
    EXPECT_EQ(GameObject::find("a"), nullptr);
    EXPECT_EQ(&b.gameObject(), GameObject::find("b"));
}

TEST_F(Lifecycle, DestroyCalledOutsideAFrameRunsAtTheNextFramesEnd) {
    auto& a = GameObject::create("a").addComponent<Recorder>(&j, "a");
    destroy(a.gameObject());
    EXPECT_NE(GameObject::find("a"), nullptr);
    engine.step(0.1);
    // The object still lives through one whole frame, its first start included, because destroy
    // only marks it for the end of the frame.
    EXPECT_THAT(j, ElementsAre("a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate", "a.onDisable",
                               "a.onDestroy"));
}

TEST_F(Lifecycle, DestroyingAnObjectRunsDisableThenDestroyOverItsChildren) {
    auto& root = GameObject::create("root");
    root.addComponent<Recorder>(&j, "root");
    auto& child = GameObject::create("child", &root.transform());
    child.addComponent<Recorder>(&j, "child");
    j.clear();
    destroyImmediate(root);
    // The tree is walked twice, parent before child each time. All disables come first, so by the
    // first onDestroy every component in the tree is already disabled.
    EXPECT_THAT(j, ElementsAre("root.onDisable", "child.onDisable", "root.onDestroy", "child.onDestroy"));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheOthers) {
    auto& go = GameObject::create("g");
    auto& a = go.addComponent<Recorder>(&j, "a");
    go.addComponent<Recorder>(&j, "b");
    engine.step(0.1);
    j.clear();
    destroyImmediate(a);
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("a.onDisable", "a.onDestroy", "b.update", "b.lateUpdate"));
    EXPECT_EQ(go.getComponents<Recorder>().size(), 1u);
}

// Throws in the one callback that its text names and does nothing in the others, so a single type
// serves every row of the table below.
struct Thrower : Component {
    std::string where;
    explicit Thrower(std::string w) : where(std::move(w)) {}
    void start() override {
        if (where == "start") throw std::runtime_error("start failed");
    }
    void update() override {
        if (where == "update") throw std::runtime_error("boom");
    }
    void awake() override {
        if (where == "awake") throw std::runtime_error("no awake");
    }
};

TEST_F(Lifecycle, AnExceptionEndsOnlyThatCallbackAndIsLoggedOnce) {
    struct Case {
        const char* where;
        const char* line;
    } cases[] = {
        {"update", "Exception in update of Thrower on \"bad\": boom"},
        {"start", "Exception in start of Thrower on \"bad\": start failed"},
        {"awake", "Exception in awake of Thrower on \"bad\": no awake"},
    };
    for (auto c : cases) {
        log.clear();
        j.clear();
        auto& bad = GameObject::create("bad");
        // In the awake case the exception is raised inside this call, which must log it and return
        // normally, or the test would end here.
        bad.addComponent<Thrower>(c.where);
        auto& after = GameObject::create("after").addComponent<Recorder>(&j, "after");
        engine.step(0.1);
        EXPECT_THAT(errors(), ElementsAre(c.line)) << c.where;
        EXPECT_THAT(only(j, ".update"), ElementsAre("after.update")) << c.where;
        EXPECT_THAT(only(j, ".lateUpdate"), ElementsAre("after.lateUpdate")) << c.where;
        // A Thrower left over from the update case would throw again in the next case's frame and
        // add a second error to its log.
        destroyImmediate(bad);
        destroyImmediate(after.gameObject());
    }
}

TEST_F(Lifecycle, AComponentThatThrowsKeepsBeingCalledEveryFrame) {
    GameObject::create("bad").addComponent<Thrower>("update");
    engine.step(0.1);
    engine.step(0.1);
    // One error for each frame: throwing neither disables the component nor silences later
    // messages.
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

TEST_F(Lifecycle, FocusReachesEnabledComponentsOfActiveObjectsOnly) {
    GameObject::create("on").addComponent<Recorder>(&j, "on");
    GameObject::create("off").addComponent<Recorder>(&j, "off").setEnabled(false);
    auto& hidden = GameObject::create("hidden");
    hidden.addComponent<Recorder>(&j, "hidden");
    hidden.setActive(false);
    j.clear();
    engine.sendApplicationFocus(false);
    EXPECT_THAT(j, ElementsAre("on.unfocus"));
    EXPECT_FALSE(engine.application().isFocused);
}

TEST_F(Lifecycle, PauseReachesEnabledComponentsOfActiveObjectsOnly) {
    GameObject::create("on").addComponent<Recorder>(&j, "on");
    GameObject::create("off").addComponent<Recorder>(&j, "off").setEnabled(false);
    auto& kept = GameObject::create("kept");
    kept.addComponent<Recorder>(&j, "kept");
    // Objects kept across scene loads must hear of the pause as well.
    engine.scenes().dontDestroyOnLoad(kept);
    auto& hidden = GameObject::create("hidden");
    hidden.addComponent<Recorder>(&j, "hidden");
    hidden.setActive(false);
    j.clear();
    engine.sendApplicationPause(true);
    EXPECT_THAT(j, ElementsAre("on.pause", "kept.pause"));
    EXPECT_TRUE(engine.application().isPaused);
    j.clear();
    engine.sendApplicationPause(false);
    EXPECT_THAT(j, ElementsAre("on.resume", "kept.resume"));
    EXPECT_FALSE(engine.application().isPaused);
}

struct Plain : Component {};
struct OnlyUpdate : Component {
    int n = 0;
    void update() override { ++n; }
};

TEST_F(Lifecycle, HookMaskNamesTheOverriddenCallbacks) {
    // The mask is worked out from the type alone, before any object of it exists. Recorder
    // overrides every callback, so its mask is complete.
    EXPECT_EQ(detail::hooksOf<Plain>(), 0);
    EXPECT_EQ(detail::hooksOf<OnlyUpdate>(), kHookUpdate);
    EXPECT_EQ(detail::hooksOf<Recorder>(), kAllHooks);
    auto& u = GameObject::create("g").addComponent<OnlyUpdate>();
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(u.n, 2);
}

TEST_F(Lifecycle, SystemsRunInTheirPhaseInTheDocumentedOrder) {
    auto& rec = GameObject::create("g").addComponent<Recorder>(&j, "c");
    // The routine gets the journal as an argument, not as a capture. Arguments are copied into the
    // coroutine's own frame, while captures stay in the lambda object, which is gone once this
    // statement ends and long before the routine resumes.
    rec.onCall = [&](Recorder& self, const std::string& what) {
        if (what == "start")
            self.startRoutine([](Journal* jj) -> Routine {
                for (;;) {
                    co_await nextFrame();
                    jj->push_back("routine");
                }
            }(&j));
    };
    // One system per phase writes the phase's name. The list then shows that components and
    // routines have their turn before the systems added to the same phase.
    for (int p = 0; p < kPhaseCount; ++p) {
        auto phase = static_cast<Phase>(p);
        engine.playerLoop().addSystem(phase, phaseName(phase),
                                      [this, phase] { j.push_back(phaseName(phase)); });
    }
    engine.time().setFixedDeltaTime(0.1f);
    // The first frame uses up c's start and brings the routine to its first wait. The journal is
    // cleared after it, so that the second frame shows the steady order with one fixed step.
    engine.step(0.1);
    j.clear();
    engine.step(0.1);
    EXPECT_THAT(j, ElementsAre("FrameBegin", "Starts", "c.fixedUpdate", "FixedUpdate", "c.update", "Update",
                               "Sequences", "Tweens", "c.lateUpdate", "LateUpdate", "routine", "Routines",
                               "Render", "Gui", "EndOfFrame", "Destroys"));
}

TEST_F(Lifecycle, ASystemThatThrowsIsLoggedAndTheFrameGoesOn) {
    bool later = false;
    engine.playerLoop().addSystem(Phase::Update, "broken", [] { throw std::runtime_error("bad system"); });
    // Added to the same phase behind the throwing one, so it runs only if errors are caught for
    // each system separately.
    engine.playerLoop().addSystem(Phase::Update, "fine", [&] { later = true; });
    engine.step(0.1);
    EXPECT_TRUE(later);
    EXPECT_THAT(errors(), ElementsAre("Exception in system \"broken\" (Update): bad system"));
}

TEST_F(Lifecycle, MainThreadQueueDrainsAtFrameBegin) {
    int ran = 0;
    engine.mainThreadQueue().post([&] { ++ran; });
    // Posting runs nothing by itself, even on this thread; the call waits for the next frame.
    EXPECT_EQ(ran, 0);
    engine.step(0.1);
    EXPECT_EQ(ran, 1);
}

TEST(EngineInstance, OnlyOneLivesAtATime) {
    // An engine left alive by an earlier test would fail here and also make the construction below
    // throw.
    EXPECT_EQ(Engine::tryCurrent(), nullptr);
    {
        Engine e;
        EXPECT_EQ(&Engine::current(), &e);
        EXPECT_THROW(Engine{}, std::logic_error);
    }
    EXPECT_EQ(Engine::tryCurrent(), nullptr);
}

TEST(EngineInstance, ShutDownDestroysEveryObjectWithCallbacks) {
    // Declared outside the engine's scope, because the recorders still write to it while the
    // engine is being destroyed.
    Journal j;
    {
        Engine e;
        auto& kept = GameObject::create("kept");
        kept.addComponent<Recorder>(&j, "kept");
        e.scenes().dontDestroyOnLoad(kept);
        GameObject::create("plain").addComponent<Recorder>(&j, "plain");
        j.clear();
    }
    // The order between the kept object and the scene's is left open; only that both got their
    // callback counts.
    EXPECT_THAT(only(j, "onDestroy"), ::testing::UnorderedElementsAre("kept.onDestroy", "plain.onDestroy"));
}

} // namespace
