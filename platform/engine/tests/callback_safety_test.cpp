// The scene graph and the routine runner under callbacks that change them
// while they are being walked: destroys, adds, re-parents, deactivations and
// scene loads from inside callbacks and routines, and engine shut-down.
// Most of these are only meaningful failures under AddressSanitizer, but each
// also checks what the engine must report or call.
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace zq;
using namespace zq::test;
using ::testing::ElementsAre;

namespace {

// The engine, the journal j and the log come from EngineFixture. GoogleTest builds a new fixture
// for each TEST_F, so no objects, scenes or log lines carry over from one test to the next.
struct Safety : EngineFixture, ::testing::Test {};

// True if the scene still lists a destroyed object among its roots. The scan reads each listed
// object, so a root that was freed but left in the list shows up as a bad read under
// AddressSanitizer.
bool anyDestroyedRoot(Scene& s) {
    for (auto* r : s.rootGameObjects())
        if (r->destroyed()) return true;
    return false;
}

TEST_F(Safety, DestroysFromUpdateAffectOnlyWhatTheyDestroy) {
    // Three updating components; the middle one destroys one of the others
    // from its update, at once. Earlier ones have run this frame, later ones
    // must not run after their destruction.
    struct Case {
        const char* victim; // "self", "before" or "after"
        std::vector<std::string> updates;
    } cases[] = {
        {"self", {"a.update", "b.update", "c.update"}},
        {"before", {"a.update", "b.update", "c.update"}},
        {"after", {"a.update", "b.update"}},
    };
    // The victim decides how many updates the first frame shows: "before" has already run when b
    // destroys it, so all three appear, while "after" loses its turn and only a and b remain.
    for (auto& c : cases) {
        j.clear();
        auto& ga = GameObject::create("a");
        auto& gb = GameObject::create("b");
        auto& gc = GameObject::create("c");
        ga.addComponent<Recorder>(&j, "a");
        auto& b = gb.addComponent<Recorder>(&j, "b");
        gc.addComponent<Recorder>(&j, "c");
        std::string victim = c.victim;
        // A Ref reads null once its object is destroyed. When b survives into the second frame,
        // the test of v keeps it from destroying the same object again.
        Ref<GameObject> v(victim == "self" ? gb : victim == "before" ? ga : gc);
        b.onCall = [v](Recorder&, const std::string& what) {
            if (what == "update" && v) destroyImmediate(*v);
        };
        engine.step(0.1);
        EXPECT_EQ(only(j, ".update"), c.updates) << c.victim;
        j.clear();
        engine.step(0.1);
        // The survivors go on next frame; the destroyed one is gone.
        EXPECT_EQ(only(j, ".update").size(), 2u) << c.victim;
        // Recorders left over from this case would write their updates into the next case's
        // journal and spoil its counts.
        for (auto* r : engine.scenes().activeScene().rootGameObjects()) destroyImmediate(*r);
    }
}

// The update pass calls components through plain pointers: what a callback
// destroys during the pass (its own object, another object, a component)
// stays in memory until the pass ends, and is freed then.
TEST_F(Safety, WhatAnUpdateDestroysLivesUntilThePassEnds) {
    struct Destroyer : Component {
        std::function<void(Destroyer&)> onUpdate;
        int after = 0;
        void update() override {
            onUpdate(*this);
            ++after; // touches its own memory after the destroy
        }
    };
    struct Case {
        const char* what;
        std::function<void(Destroyer&, GameObject& other)> destroy;
    } cases[] = {
        {"own object", [](Destroyer& d, GameObject&) { destroyImmediate(d.gameObject()); }},
        {"itself", [](Destroyer& d, GameObject&) { destroyImmediate(static_cast<Component&>(d)); }},
        {"another object", [](Destroyer&, GameObject& other) { destroyImmediate(other); }},
    };
    for (auto& c : cases) {
        auto& host = GameObject::create("host");
        auto& other = GameObject::create("other");
        other.addComponent<Recorder>(&j, "other");
        auto& d = host.addComponent<Destroyer>();
        // A weak_ptr watches the memory without keeping it alive: expired() turns true when the
        // last owner lets go. That is what separates destroyed from freed here.
        std::weak_ptr<Object> self = d.weak_from_this(), victim = other.weak_from_this();
        bool aliveInside = false;
        d.onUpdate = [&](Destroyer& me) {
            c.destroy(me, other);
            // Read after the destroy but still inside the pass. The flag starts out false, so the
            // check below also fails if the update did not run at all.
            aliveInside = !self.expired() && !victim.expired();
        };
        engine.step(0.1);
        EXPECT_TRUE(aliveInside) << c.what;
        // Each case leaves one of the two watched objects alive; it is destroyed here, outside a
        // pass, where the final check expects it to be freed at once. In the "itself" case only
        // the component goes, so its host stays in the scene without it.
        if (std::string(c.what) == "another object") {
            EXPECT_TRUE(victim.expired()) << c.what << ": freed once the pass ended";
            destroyImmediate(host);
        } else {
            EXPECT_TRUE(self.expired()) << c.what << ": freed once the pass ended";
            destroyImmediate(other);
        }
        EXPECT_TRUE(self.expired() && victim.expired()) << c.what;
    }
}

// Checks that components added in the middle of the update pass wait for the next frame. The
// spawned objects start with their own counter at 1, so they only count their updates and do not
// spawn in turn.
TEST_F(Safety, ManyComponentsAddedDuringUpdateJoinFromTheNextFrame) {
    struct Spawner : Component {
        int* updates;
        int spawned = 0;
        explicit Spawner(int* u) : updates(u) {}
        void update() override {
            ++*updates;
            // Enough to move the update list's storage while it is walked.
            if (spawned++ == 0)
                for (int i = 0; i < 200; ++i)
                    GameObject::create("s").addComponent<Spawner>(updates).spawned = 1;
        }
    };
    int updates = 0;
    GameObject::create("first").addComponent<Spawner>(&updates);
    engine.step(0.1);
    EXPECT_EQ(updates, 1);
    engine.step(0.1);
    // The first frame gave 1 update, from the first spawner alone. The second adds 201: that
    // spawner again and its 200 new ones, for 202 in all.
    EXPECT_EQ(updates, 1 + 201);
}

TEST_F(Safety, AChildMovedOutOfADyingParentDoesNotStayAsADestroyedRoot) {
    auto& parent = GameObject::create("parent");
    auto& child = GameObject::create("child", &parent.transform());
    auto& rec = child.addComponent<Recorder>(&j, "child");
    auto& prec = parent.addComponent<Recorder>(&j, "parent");
    Ref<GameObject> childRef(child);
    // onDisable runs while the parent's destruction is already under way, so the child leaves the
    // subtree in the middle of the walk that is tearing it down.
    prec.onCall = [&](Recorder&, const std::string& what) {
        if (what == "onDisable") child.transform().setParent(nullptr);
    };
    (void)rec;
    j.clear();
    destroyImmediate(parent);
    Scene& s = engine.scenes().activeScene();
    EXPECT_FALSE(anyDestroyedRoot(s));
    // Both outcomes are accepted: the child escapes and lives on as a root, or it dies with its
    // parent, whose onDestroy then comes first. What must not happen is a mixture, such as a
    // destroyed child still listed as a root.
    if (childRef) {
        // Kept alive: then it must be whole and running.
        EXPECT_FALSE(childRef->destroyed());
        EXPECT_EQ(childRef->transform().parent(), nullptr);
    } else {
        EXPECT_EQ(only(j, ".onDestroy"), (Journal{"parent.onDestroy", "child.onDestroy"}));
    }
    // The lookup by name and the Ref have to tell the same story: find() gives null exactly when
    // childRef does.
    EXPECT_EQ(GameObject::find("child") == nullptr, !childRef);
    engine.step(0.1);
}

TEST_F(Safety, AnObjectCreatedUnderADyingParentIsDestroyedWithIt) {
    auto& parent = GameObject::create("parent");
    auto& prec = parent.addComponent<Recorder>(&j, "parent");
    Ref<GameObject> late;
    // The child is created after the parent's own onDestroy has begun, so the destroy in progress
    // has to pick up an object that was not there when it started.
    prec.onCall = [&](Recorder&, const std::string& what) {
        if (what == "onDestroy") {
            auto& g = GameObject::create("late", &parent.transform());
            g.addComponent<Recorder>(&j, "late");
            late = Ref<GameObject>(g);
        }
    };
    j.clear();
    destroyImmediate(parent);
    EXPECT_FALSE(late);
    // What ran its creation work also gets its ending.
    Journal lateCalls;
    for (auto& e : j)
        if (e.rfind("late.", 0) == 0) lateCalls.push_back(e);
    EXPECT_THAT(lateCalls, ElementsAre("late.awake", "late.onEnable", "late.onDisable", "late.onDestroy"));
    // start() runs in a step and not at creation. Were one still queued for the dead recorder,
    // this frame would call it.
    engine.step(0.1);
    EXPECT_TRUE(only(j, "late.start").empty());
}

TEST_F(Safety, LoadingASceneFromOnDestroyDuringADestroyIsSafe) {
    auto& sm = engine.scenes();
    sm.registerScene("a", [&](Scene&) {
        auto& g = GameObject::create("host");
        auto& r = g.addComponent<Recorder>(&j, "host");
        // loadScene without a mode replaces the loaded scenes, so scene "a" is unloaded while the
        // destroy of its own host is still on the call stack. The check for "b" keeps a repeated
        // call from loading it twice.
        r.onCall = [&](Recorder&, const std::string& what) {
            if (what == "onDestroy" && !sm.getSceneByName("b")) sm.loadScene("b");
        };
    });
    sm.registerScene("b", [&](Scene&) { GameObject::create("b-root"); });
    sm.loadScene("a");
    destroyImmediate(*GameObject::find("host"));
    EXPECT_NE(GameObject::find("b-root"), nullptr);
    EXPECT_EQ(sm.activeScene().name(), "b");
    engine.step(0.1);
}

TEST_F(Safety, ObjectsCreatedWhileScenesUnloadLandInALiveScene) {
    auto& sm = engine.scenes();
    sm.registerScene("one", [&](Scene&) { GameObject::create("x"); });
    sm.registerScene("two", [&](Scene&) {
        auto& r = GameObject::create("y").addComponent<Recorder>(&j, "y");
        r.onCall = [&](Recorder&, const std::string& what) {
            if (what == "onDestroy") GameObject::create("made during unload");
        };
    });
    sm.registerScene("three", [&](Scene&) { GameObject::create("z"); });
    sm.loadScene("one");
    sm.loadScene("two", LoadSceneMode::Additive);
    // Replaces both loaded scenes, and y creates its object while that unloading is going on. If
    // the object ended up as a destroyed root in a scene that remains, the loop at the end would
    // find it.
    sm.loadScene("three");
    EXPECT_EQ(sm.activeScene().name(), "three");
    EXPECT_NE(GameObject::find("z"), nullptr);
    for (Scene* s : sm.loadedScenes()) EXPECT_FALSE(anyDestroyedRoot(*s));
}

TEST_F(Safety, LoadsAndUnloadsAskedForDuringAnUnloadAreRefusedWithALogLine) {
    auto& sm = engine.scenes();
    sm.registerScene("old", [&](Scene&) {
        auto& r = GameObject::create("o").addComponent<Recorder>(&j, "o");
        r.onCall = [&](Recorder&, const std::string& what) {
            if (what != "onDestroy") return;
            // A refused request reports itself twice, through the return value (null for a load,
            // false for an unload) and through an error line that names the scene. The two lines
            // are expected in the order of the calls.
            EXPECT_EQ(sm.loadScene("other"), nullptr);
            EXPECT_FALSE(sm.unloadScene("side"));
        };
    });
    sm.registerScene("side", [](Scene&) {});
    sm.registerScene("other", [](Scene&) { GameObject::create("other-root"); });
    sm.registerScene("new", [](Scene&) { GameObject::create("new-root"); });
    sm.loadScene("old");
    sm.loadScene("side", LoadSceneMode::Additive);
    sm.loadScene("new");
    EXPECT_THAT(errors(), ElementsAre("Scene \"other\" cannot be loaded while scenes are being unloaded",
                                      "Scene \"side\" cannot be unloaded while scenes are being unloaded"));
    EXPECT_EQ(GameObject::find("other-root"), nullptr);
    EXPECT_NE(GameObject::find("new-root"), nullptr);
    // "side" is gone too, although unloading it from the callback was refused: loading "new"
    // replaces every scene that was loaded before it.
    EXPECT_EQ(sm.sceneCount(), 1u);
}

TEST(SafetyShutDown, CallbacksThatCreateOrLoadDuringShutDownAreSafe) {
    // Declared outside the block so that it outlives the engine, whose destructor still makes the
    // recorders write to it.
    Journal j;
    {
        Engine e;
        e.scenes().registerScene("next", [](Scene&) { GameObject::create("n"); });
        auto& a = GameObject::create("a").addComponent<Recorder>(&j, "a");
        a.onCall = [&](Recorder&, const std::string& what) {
            if (what == "onDestroy") {
                e.scenes().createScene("extra");
                GameObject::create("orphan").addComponent<Recorder>(&j, "orphan");
            }
        };
        auto& b = GameObject::create("b").addComponent<Recorder>(&j, "b");
        b.onCall = [&](Recorder&, const std::string& what) {
            if (what == "onDestroy") e.scenes().loadScene("next");
        };
        // Drops the creation calls, leaving only what the engine's destructor triggers at the end
        // of the block. The check that follows asks for three endings in no particular order,
        // since a, b and the orphan need not end in a fixed sequence.
        j.clear();
    }
    // Everything that was woken is ended.
    EXPECT_THAT(only(j, ".onDestroy"),
                ::testing::IsSupersetOf({"a.onDestroy", "b.onDestroy", "orphan.onDestroy"}));
}

// Counts its constructions and destructions, to find leaked or twice
// destroyed routine frames.
struct Tally {
    // Each routine below holds one Tally as a local, so this is the number of frames whose body
    // has begun and which are still in memory. Above 0 at the end means a leaked frame, below 0
    // one destroyed twice.
    static inline int live = 0;
    static inline int made = 0;
    Tally() { ++live, ++made; }
    Tally(const Tally&) = delete;
    ~Tally() { --live; }
};

// Routines run on a component; this one has no callbacks of its own, so whatever happens to it
// comes from the test.
struct Host : Component {};

// Has no way to finish by itself. Its frame goes only when somebody destroys it while it is
// suspended, which also runs the destructor of t.
Routine waitForever() {
    Tally t;
    for (;;) co_await nextFrame();
}
// Builds a chain of frames, each waiting for the next: nested(n) makes n + 1 of its own and
// waitForever adds one, so nested(3) holds 5 Tallies and nested(0) holds 2.
Routine nested(int depth) {
    Tally t;
    if (depth == 0) co_await waitForever();
    else co_await nested(depth - 1);
}

TEST_F(Safety, SuspendedRoutineFramesAreDestroyedOnceHoweverTheyEnd) {
    enum class End { Stop, StopAll, DestroyComponent, DestroyObject, Deactivate, DeferredDestroy };
    for (End how : {End::Stop, End::StopAll, End::DestroyComponent, End::DestroyObject, End::Deactivate,
                    End::DeferredDestroy}) {
        Tally::live = 0;
        auto& g = GameObject::create("g");
        Ref<GameObject> gr(g);
        auto& h = g.addComponent<Host>();
        auto r1 = h.startRoutine(nested(3));
        h.startRoutine(nested(0));
        // Checked before any step: startRoutine runs the body at once up to its first wait, so
        // both chains, 5 and 2 frames deep, exist already.
        EXPECT_EQ(Tally::live, 5 + 2) << static_cast<int>(how);
        engine.step(0.1);
        switch (how) {
        case End::Stop:
            h.stopRoutine(r1);
            // Stopping the first routine takes its whole chain of 5 frames along and leaves the 2
            // of the other one untouched.
            EXPECT_EQ(Tally::live, 2);
            h.stopAllRoutines();
            break;
        case End::StopAll:
            h.stopAllRoutines();
            break;
        case End::DestroyComponent:
            destroyImmediate(h);
            break;
        case End::DestroyObject:
            destroyImmediate(g);
            break;
        case End::Deactivate:
            // The object itself survives this, but its routines do not; the count must drop to 0
            // without anything being destroyed.
            g.setActive(false);
            break;
        case End::DeferredDestroy:
            destroy(g);
            // destroy() is carried out within a step, so the frames are counted only after one has
            // run.
            engine.step(0.1);
            break;
        }
        EXPECT_EQ(Tally::live, 0) << static_cast<int>(how);
        // A runner that still held one of the ended routines would try to resume a destroyed frame
        // here.
        engine.step(0.1);
        if (gr) destroyImmediate(*gr);
    }
}

TEST(SafetyShutDown, EngineShutDownEndsSuspendedRoutinesOnce) {
    Tally::live = 0;
    {
        Engine e;
        auto& h = GameObject::create("g").addComponent<Host>();
        // Depths 2, 1 and 0 plus waitForever give the 4 live frames expected below. Only the
        // engine's destructor is left to end them.
        h.startRoutine(nested(2));
        e.step(0.1);
        EXPECT_EQ(Tally::live, 4);
    }
    EXPECT_EQ(Tally::live, 0);
}

TEST_F(Safety, ANestedRoutineStoppingItsWholeRoutineEndsItAtItsNextWait) {
    Tally::live = 0;
    auto& h = GameObject::create("g").addComponent<Host>();
    RoutineHandle handle;
    std::vector<std::string> marks;
    // State is passed as parameters and not captured: a coroutine's parameters are copied into its
    // frame, while captures stay in the lambda object, which may be gone when the routine resumes.
    auto inner = [](Host* host, RoutineHandle* hd, std::vector<std::string>* m) -> Routine {
        Tally t;
        // startRoutine runs the body up to this wait before it returns, and only then is handle
        // assigned. Without the wait, the stop below would act on an empty handle.
        co_await nextFrame();
        // The routine is executing at this moment, and a coroutine frame may be destroyed only
        // while it is suspended. The stop therefore takes effect at the next wait, and the mark
        // after it is still made.
        host->stopRoutine(*hd);
        m->push_back("inner after stop");
        co_await nextFrame();
        m->push_back("inner never");
    };
    auto outer = [](decltype(inner) in, Host* host, RoutineHandle* hd,
                    std::vector<std::string>* m) -> Routine {
        Tally t;
        co_await in(host, hd, m);
        m->push_back("outer never");
    };
    handle = h.startRoutine(outer(inner, &h, &handle, &marks));
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_THAT(marks, ElementsAre("inner after stop"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(Tally::live, 0);
    EXPECT_EQ(h.runningRoutineCount(), 0u);
}

TEST_F(Safety, ARoutineDestroyingItsComponentFromANestedRoutineEndsOnce) {
    Tally::live = 0;
    auto& g = GameObject::create("g");
    auto& h = g.addComponent<Host>();
    auto inner = [](Host* host) -> Routine {
        Tally t;
        co_await nextFrame();
        // Destroys the component that owns the running routine. The code goes on to the next wait,
        // where both the inner and the outer frame end; host must not be used after this call.
        destroyImmediate(*host);
        co_await nextFrame();
        ADD_FAILURE() << "resumed after its component was destroyed";
    };
    auto outer = [](decltype(inner) in, Host* host) -> Routine {
        Tally t;
        co_await in(host);
        ADD_FAILURE() << "outer resumed";
    };
    h.startRoutine(outer(inner, &h));
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(Tally::live, 0);
}

TEST_F(Safety, APredicateThatDestroysItsRoutinesComponentEndsTheRoutine) {
    Tally::live = 0;
    auto& h = GameObject::create("g").addComponent<Host>();
    bool resumed = false;
    auto body = [](Host* host, bool* res) -> Routine {
        Tally t;
        // The first check returns false, so the routine really suspends; a later check destroys
        // the object from inside the predicate. The true it then returns would normally resume the
        // routine, so the runner has to notice that the routine has ended in the meantime. The
        // counter is static and thus shared by all copies of the predicate.
        co_await until([host] {
            static int calls = 0;
            if (++calls < 2) return false;
            destroyImmediate(host->gameObject());
            return true;
        });
        *res = true;
    };
    h.startRoutine(body(&h, &resumed));
    engine.step(0.1);
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(Tally::live, 0);
}

TEST_F(Safety, APredicateThatThrowsAnythingEndsItsRoutineWithALogLine) {
    // The first predicate throws a std::exception, whose text ends up in the log line. The second
    // throws an int, which carries no text and is logged as an unknown exception.
    struct Case {
        std::function<bool()> pred;
        const char* line;
    } cases[] = {
        {[]() -> bool { throw std::runtime_error("bad predicate"); },
         "Exception in routine of Host on \"g\": bad predicate"},
        {[]() -> bool { throw 42; }, "Exception in routine of Host on \"g\": unknown exception"},
    };
    for (auto& c : cases) {
        log.clear();
        auto& g = GameObject::create("g");
        auto& h = g.addComponent<Host>();
        // Stands for the rest of the frame: its lateUpdate must run in both steps, including the
        // one in which the predicate throws.
        auto& after = GameObject::create("after").addComponent<Recorder>(&j, "after");
        // Holds at the wait itself, so that it throws from the once-a-frame check.
        h.startRoutine([](std::function<bool()> p) -> Routine {
            // n is 0 only on the first call, which returns false without touching p; from the
            // second call on p runs and throws.
            co_await until([p, n = 0]() mutable { return n++ == 0 ? false : p(); });
        }(c.pred));
        j.clear();
        engine.step(0.1);
        engine.step(0.1);
        EXPECT_THAT(errors(), ElementsAre(c.line));
        EXPECT_EQ(h.runningRoutineCount(), 0u);
        EXPECT_THAT(only(j, ".lateUpdate"), ElementsAre("after.lateUpdate", "after.lateUpdate"));
        destroyImmediate(g);
        destroyImmediate(after.gameObject());
    }
}

// Throws from the callback it is told to, with a std::exception or not.
struct Raiser : Component {
    std::string where;
    bool standard;
    Raiser(std::string w, bool s) : where(std::move(w)), standard(s) {}
    // Does nothing unless the running callback is the one named at construction. The int thrown
    // otherwise checks that exceptions not derived from std::exception are caught too.
    void raise(const char* now) {
        if (where != now) return;
        if (standard) throw std::runtime_error("raised");
        throw 7;
    }
    void awake() override { raise("awake"); }
    void onEnable() override { raise("onEnable"); }
    void start() override { raise("start"); }
    void update() override { raise("update"); }
    void lateUpdate() override { raise("lateUpdate"); }
    void fixedUpdate() override { raise("fixedUpdate"); }
    void onDisable() override { raise("onDisable"); }
    void onDestroy() override { raise("onDestroy"); }
    void onApplicationFocus(bool) override { raise("onApplicationFocus"); }
};

TEST_F(Safety, EveryCallbackThatThrowsIsLoggedAndTheRestGoesOn) {
    const char* callbacks[] = {"awake",     "onEnable",   "start",
                               "update",    "lateUpdate", "fixedUpdate",
                               "onDisable", "onDestroy",  "onApplicationFocus"};
    // With the fixed step as long as the frame, each engine.step makes one fixedUpdate, which the
    // expected list of calls relies on.
    engine.time().setFixedDeltaTime(0.1f);
    for (const char* cb : callbacks)
        for (bool standard : {true, false}) {
            log.clear();
            j.clear();
            auto& bad = GameObject::create("bad");
            bad.addComponent<Raiser>(cb, standard);
            // Sits on the same object, behind the Raiser. If a throw broke off the walk over the
            // object's components, next would miss that call and the list below would have a gap.
            auto& next = bad.addComponent<Recorder>(&j, "next");
            (void)next;
            engine.step(0.1);
            engine.sendApplicationFocus(true);
            destroyImmediate(bad);
            // For "update" with a standard exception this gives: Exception in update of Raiser on
            // "bad": raised. ElementsAre with one element also demands that the throw is logged
            // just once.
            std::string line = std::string("Exception in ") + cb +
                               " of Raiser on \"bad\": " + (standard ? "raised" : "unknown exception");
            EXPECT_THAT(errors(), ElementsAre(line)) << cb << standard;
            EXPECT_THAT(j, ElementsAre("next.awake", "next.onEnable", "next.start", "next.fixedUpdate",
                                       "next.update", "next.lateUpdate", "next.focus", "next.onDisable",
                                       "next.onDestroy"))
                << cb << standard;
        }
}

TEST_F(Safety, AMainThreadTaskThatThrowsIsLoggedAndTheFrameGoesOn) {
    GameObject::create("g").addComponent<Recorder>(&j, "g");
    int ran = 0;
    // Posted ahead of the counting task, so the throw must neither drop the rest of the queue nor
    // keep the components from updating in the same frame.
    engine.mainThreadQueue().post([] { throw std::runtime_error("task failed"); });
    engine.mainThreadQueue().post([&] { ++ran; });
    j.clear();
    EXPECT_NO_THROW(engine.step(0.1));
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(only(j, ".update"), ElementsAre("g.update"));
    EXPECT_THAT(errors(), ElementsAre("Exception in main-thread task: task failed"));
}

TEST_F(Safety, ReactivatingFromOnDisableLeavesTheObjectConsistent) {
    auto& g = GameObject::create("g");
    auto& a = g.addComponent<Recorder>(&j, "a");
    auto& b = g.addComponent<Recorder>(&j, "b");
    // The object is switched on again while setActive(false) is still working through its
    // components, when b may not have had its onDisable yet.
    a.onCall = [&](Recorder&, const std::string& what) {
        if (what == "onDisable") g.setActive(true);
    };
    engine.step(0.1);
    g.setActive(false);
    // Whatever the engine decides, an object and its components agree.
    engine.step(0.1);
    j.clear();
    engine.step(0.1);
    bool updating = !only(j, "b.update").empty();
    // The test leaves open whether the object ends up active. It fails when b updates on an
    // inactive object or stays silent on an active one.
    EXPECT_EQ(updating, g.activeInHierarchy());
    EXPECT_EQ(b.isActiveAndEnabled(), g.activeInHierarchy());
}

TEST_F(Safety, RefsToADeferredDestroyedSubtreeReadNullOnlyAfterTheDestroysPhase) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c", &parent.transform());
    Ref<Recorder> rc(child.addComponent<Recorder>(&j, "c"));
    Ref<GameObject> gc(child);
    // Converted from rc to the base type; it must follow the same object and turn null together
    // with it.
    Ref<Component> asBase = rc;
    bool sawLiveInLate = false;
    rc->onCall = [&](Recorder&, const std::string& what) {
        // destroy() is deferred: the lateUpdate of this same frame still finds the child whole,
        // and the subtree is gone by the time step() returns.
        if (what == "update") destroy(parent);
        if (what == "lateUpdate") sawLiveInLate = static_cast<bool>(gc) && static_cast<bool>(rc);
    };
    engine.step(0.1);
    EXPECT_TRUE(sawLiveInLate);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(gc);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(asBase.as<Recorder>().get(), nullptr);
    EXPECT_TRUE(rc == nullptr);
}

TEST(SafetyFixedStep, FixedStepsCountExactlyOverManyFrames) {
    // steps is the simulated time divided by the fixed step, rounded down: 600 frames of 1/60 s
    // are 10 s, or 500 steps of 0.02 s, and 7 frames of 0.0625 s are 0.4375 s, or 3 steps of 0.125
    // s.
    struct Case {
        double dt;
        float fixed;
        int frames;
        std::size_t steps;
    } cases[] = {
        {1.0 / 60, 0.02f, 600, 500},     {0.1, 0.1f, 100, 100},   {0.02, 0.02f, 1000, 1000},
        {1.0 / 30, 1.0f / 60, 300, 600}, {0.05, 0.02f, 200, 500}, {0.3, 0.1f, 50, 150},
        {0.0625, 0.125f, 7, 3},          {0.125, 0.0625f, 3, 6},
    };
    for (auto c : cases) {
        // Declared before the engine, so it is destroyed after it; the recorder still writes its
        // last calls when the engine ends. A new engine for each case also keeps leftover fixed
        // time out of the next one.
        Journal j;
        Engine e;
        GameObject::create("g").addComponent<Recorder>(&j, "g");
        e.time().setFixedDeltaTime(c.fixed);
        std::size_t firstFrame = 0;
        for (int i = 0; i < c.frames; ++i) {
            e.step(c.dt);
            if (i == 0) firstFrame = only(j, ".fixedUpdate").size();
        }
        // One step too few is allowed, one too many is not. The float 0.1f is slightly larger than
        // the double 0.1, so 100 frames of 0.1 s fall just short of 100 full steps.
        auto got = only(j, ".fixedUpdate").size();
        // The last step may be a rounding hair away; no drift beyond it.
        EXPECT_GE(got + 1, c.steps) << c.dt << " / " << c.fixed;
        EXPECT_LE(got, c.steps) << c.dt << " / " << c.fixed;
        // A frame as long as the step runs it at once, not one frame late.
        if (c.dt >= c.fixed) {
            EXPECT_GE(firstFrame, 1u) << c.dt << " / " << c.fixed;
        }
    }
}

} // namespace
