/*
 * Drives the scene manager through whole loads and unloads and checks which scenes, objects and
 * callbacks are left. The fixture registers three small scenes as builder functions; tests load
 * them by name, singly, additively or in the background, and call engine.step wherever work waits
 * for a frame. The later tests use 100000 roots whose components append their number to a shared
 * vector on destruction, so one comparison shows order, completeness and absence of repeats. Those
 * vectors are locals, so the objects writing to them must be gone before they go out of scope.
 */
#include "test_support.h"

#include "platform/engine/level_time.h"
#include "platform/engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using ::testing::ElementsAre;

namespace {

struct Scenes : EngineFixture, ::testing::Test {
    Scenes() {
        auto& sm = engine.scenes();
        // A builder names no target scene: what it creates lands in the scene being loaded, even
        // during an additive load while another scene stays active.
        sm.registerScene("loading", [](Scene&) { GameObject::create("controller"); });
        sm.registerScene("main", [](Scene&) {
            auto& root = GameObject::create("main");
            GameObject::create("ui_root", &root.transform());
            GameObject::create("pool", &root.transform());
        });
        sm.registerScene("extra", [](Scene&) { GameObject::create("extra_root"); });
    }
};

TEST_F(Scenes, SingleLoadReplacesTheLoadedScenes) {
    auto& sm = engine.scenes();
    Scene* loading = sm.loadScene("loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(&sm.activeScene(), loading);
    EXPECT_NE(GameObject::find("controller"), nullptr);
    Scene* main = sm.loadScene("main");
    EXPECT_EQ(&sm.activeScene(), main);
    // The old scene's objects are gone as soon as the call returns; no step is needed.
    EXPECT_EQ(GameObject::find("controller"), nullptr);
    EXPECT_NE(GameObject::find("main/ui_root"), nullptr);
    EXPECT_EQ(sm.loadedScenes().size(), 1u);
    ASSERT_EQ(main->rootCount(), 1u);
    EXPECT_EQ(main->rootGameObjects()[0]->name(), "main");
}

// A load in the background builds nothing in the frame that asks for it:
// the next frame builds the scene and completes the operation, whose
// waiters then run; an unknown name completes with nothing built.
TEST_F(Scenes, ALoadInTheBackgroundBuildsTheSceneAtTheNextFrame) {
    auto& sm = engine.scenes();
    sm.loadScene("loading");
    auto op = sm.loadSceneAsync("main");
    bool told = false;
    // Looks for the built object from inside the callback, so a completion sent before the build
    // would leave told false.
    op->onCompleted([&](AsyncOperation&) { told = GameObject::find("main") != nullptr; });
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::find("controller"), nullptr) << "nothing changes before the next frame";
    engine.step(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(told) << "completed once the scene was built";
    EXPECT_EQ(GameObject::find("controller"), nullptr);
    auto extra = sm.loadSceneAsync("extra", LoadSceneMode::Additive);
    // Asks for a single load, which would normally clear the others, yet main and extra both
    // remain: an unknown name completes without unloading.
    auto none = sm.loadSceneAsync("nowhere");
    engine.step(0.02);
    EXPECT_TRUE(extra->isDone());
    EXPECT_TRUE(none->isDone());
    EXPECT_EQ(sm.loadedScenes().size(), 2u);
    EXPECT_EQ(sm.activeScene().name(), "main");
}

TEST_F(Scenes, LevelTimeStartsAgainAtEachSingleLoadOnly) {
    auto& sm = engine.scenes();
    // Ten steps of 0.1 give 1.0 s; after the single load resets the clock, five more give the 0.5
    // that the additive load must not disturb.
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    EXPECT_NEAR(LevelClock::current().timeSinceLevelLoad(), 1.0, 1e-6) << "the run's start before any load";
    sm.loadScene("main");
    EXPECT_NEAR(LevelClock::current().timeSinceLevelLoad(), 0, 1e-9);
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    sm.loadScene("extra", LoadSceneMode::Additive);
    EXPECT_NEAR(LevelClock::current().timeSinceLevelLoad(), 0.5, 1e-6) << "an additive load keeps it";
}

TEST_F(Scenes, AdditiveLoadKeepsTheOthersAndTheActiveScene) {
    auto& sm = engine.scenes();
    Scene* main = sm.loadScene("main");
    Scene* extra = sm.loadScene("extra", LoadSceneMode::Additive);
    EXPECT_EQ(&sm.activeScene(), main);
    EXPECT_EQ(GameObject::find("extra_root")->scene(), extra);
    EXPECT_NE(GameObject::find("main"), nullptr);
    EXPECT_EQ(sm.loadedScenes().size(), 2u);
    EXPECT_TRUE(sm.unloadScene("extra"));
    EXPECT_EQ(GameObject::find("extra_root"), nullptr);
    EXPECT_FALSE(sm.unloadScene("extra"));
}

TEST_F(Scenes, DontDestroyOnLoadKeepsAnObjectAcrossSingleLoads) {
    auto& sm = engine.scenes();
    sm.loadScene("loading");
    auto* controller = GameObject::find("controller");
    controller->addComponent<Recorder>(&j, "ctl");
    // Moves the object into the manager's separate scene, which a single load does not unload.
    sm.dontDestroyOnLoad(*controller);
    EXPECT_EQ(controller->scene(), &sm.dontDestroyOnLoadScene());
    sm.loadScene("main");
    EXPECT_EQ(GameObject::find("controller"), controller);
    // No onDisable or onDestroy: moving between scenes and the load itself leave the component
    // enabled. There is no start either, as no step has run.
    EXPECT_THAT(j, ElementsAre("ctl.awake", "ctl.onEnable"));
}

TEST_F(Scenes, UnloadingDestroysTheObjectsWithTheirCallbacks) {
    auto& sm = engine.scenes();
    sm.loadScene("main");
    GameObject::find("main/pool")->addComponent<Recorder>(&j, "pool");
    std::vector<std::string> events;
    // Subscribed after main was loaded, so that load is not in the list; only the swap to loading
    // is seen, the old scene out before the new one is announced.
    sm.addSceneUnloaded(
        SceneManager::UnloadedHandler::from([&](Scene& s) { events.push_back("unloaded " + s.name()); }));
    sm.addSceneLoaded(SceneManager::LoadedHandler::from([&](Scene& s, LoadSceneMode m) {
        events.push_back("loaded " + s.name() + (m == LoadSceneMode::Additive ? " additive" : ""));
    }));
    sm.loadScene("loading");
    EXPECT_THAT(j, ElementsAre("pool.awake", "pool.onEnable", "pool.onDisable", "pool.onDestroy"));
    EXPECT_THAT(events, ElementsAre("unloaded main", "loaded loading"));
}

TEST_F(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    auto& sm = engine.scenes();
    sm.loadScene("main");
    EXPECT_EQ(sm.loadScene("nowhere"), nullptr);
    EXPECT_NE(GameObject::find("main"), nullptr);
    EXPECT_THAT(errors(), ElementsAre("Scene \"nowhere\" cannot be loaded: it is not registered"));
}

TEST_F(Scenes, CreatedSceneTakesOverFromTheInitialOne) {
    auto& sm = engine.scenes();
    EXPECT_EQ(sm.activeScene().name(), "Untitled");
    Scene& game = sm.createScene("main");
    EXPECT_EQ(&sm.activeScene(), &game);
    auto& obj = GameObject::create("main");
    EXPECT_EQ(obj.scene(), &game);
    // Only the first created scene takes over from the initial one; a later one must be made
    // active explicitly.
    Scene& side = sm.createScene("side");
    EXPECT_EQ(&sm.activeScene(), &game);
    EXPECT_TRUE(sm.setActiveScene(side));
    EXPECT_TRUE(sm.unloadScene(side));
    // The active scene was unloaded with both main and Untitled still there, and the choice falls
    // on Untitled, not on the scene active before.
    EXPECT_EQ(&sm.activeScene(), sm.getSceneByName("Untitled"));
}

TEST_F(Scenes, AnObjectLoadingTheNextSceneFromItsOwnRoutineSurvivesIfKept) {
    auto& sm = engine.scenes();
    sm.loadScene("loading");
    auto* controller = GameObject::find("controller");
    sm.dontDestroyOnLoad(*controller);
    struct Loader : Component {};
    auto& loader = controller->addComponent<Loader>();
    // The manager is passed as a parameter because a coroutine copies its parameters into its
    // frame; a capture would sit in the temporary lambda, which is gone when the routine resumes.
    loader.startRoutine([](SceneManager* s) -> Routine {
        co_await nextFrame();
        s->loadScene("main");
        co_await nextFrame();
    }(&sm));
    // Two steps match the two waits: the first resumes the routine to load main, the second lets
    // it run to its end, leaving a count of 0.
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_NE(GameObject::find("main"), nullptr);
    EXPECT_EQ(loader.runningRoutineCount(), 0u);
}

} // namespace

namespace {

// A large scene is torn down front to back, each root once, and a callback
// looking at the scene mid-way sees only the roots still alive; roots the
// callbacks create or move in are ended in the same pass.
struct Numbered : Component {
    int n = 0;
    std::vector<int>* order = nullptr;
    std::function<void(Numbered&)> onEnd;
    void onDestroy() override {
        // Logged before the hook runs, so anything the hook destroys comes later in the list.
        // order has no null check and must be set on each component made.
        order->push_back(n);
        if (onEnd) onEnd(*this);
    }
};

TEST_F(Scenes, UnloadingAHundredThousandRootsEndsEachOnceInOrder) {
    constexpr int kRoots = 100000;
    auto& sm = engine.scenes();
    std::vector<int> order;
    order.reserve(kRoots + 2);
    Scene* big = nullptr;
    std::size_t seenMidway = 0;
    std::size_t listedMidway = 0;
    sm.registerScene("big", [&](Scene& s) {
        big = &s;
        for (int i = 0; i < kRoots; ++i) {
            auto& c = GameObject::create("o").addComponent<Numbered>();
            c.n = i;
            c.order = &order;
        }
    });
    sm.loadScene("big");
    ASSERT_EQ(big->rootCount(), static_cast<std::size_t>(kRoots));
    auto roots = big->rootGameObjects();
    auto& mid = *roots[kRoots / 2]->getComponent<Numbered>();
    mid.onEnd = [&](Numbered&) {
        // Roots 0 to 49999 are gone and 99999 has been moved, which leaves 50000 to 99998: 49999
        // roots, this one still counted.
        seenMidway = big->rootCount();
        listedMidway = big->rootGameObjects().size();
        // A root that arrives during the teardown ends after the others.
        auto& late = GameObject::create("late").addComponent<Numbered>();
        // The next free number, so the ascending check below also proves that it ended last.
        late.n = kRoots;
        late.order = &order;
    };
    // Moved under its neighbour mid-way: it still ends, exactly once, after it.
    GameObject* last = roots[kRoots - 1];
    GameObject* neighbour = roots[kRoots - 2];
    // Root 10 ends long before the last two, so the move hits roots still waiting. Ending as a
    // child of 99998 keeps 99999 in its numeric place.
    roots[10]->getComponent<Numbered>()->onEnd = [&](Numbered&) {
        last->transform().setParent(&neighbour->transform());
    };
    sm.loadScene("loading");
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kRoots + 1));
    // Index equal to value for all 100001 entries rules out a gap, a repeat and a swap at once.
    for (int i = 0; i <= kRoots; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    // At the middle root's ending the ones before it and the moved one were gone.
    EXPECT_EQ(seenMidway, static_cast<std::size_t>(kRoots - kRoots / 2 - 1));
    EXPECT_EQ(listedMidway, seenMidway);
    EXPECT_TRUE(errors().empty());
}

// Roots destroyed one by one through the destroy queue, in the orders
// scripts use (front to back, back to front, every other one), leave the
// survivors in their order with their sibling indices, and end in the order
// they were queued.
TEST_F(Scenes, QueuedDestroysOfManyRootsKeepTheSurvivorsInOrder) {
    constexpr int kRoots = 100000;
    struct Case {
        const char* name;
        std::function<std::vector<int>()> queued; // the roots to destroy, in order
    };
    const Case cases[] = {
        {"front to back",
         [] {
             std::vector<int> v;
             // Multiples of 1000 are spared, so 99900 roots are queued and 100 survive.
             for (int i = 0; i < kRoots; ++i)
                 if (i % 1000) v.push_back(i);
             return v;
         }},
        {"back to front",
         [] {
             std::vector<int> v;
             for (int i = kRoots - 1; i >= 0; --i)
                 if (i % 1000) v.push_back(i);
             return v;
         }},
        {"every other",
         [] {
             std::vector<int> v;
             for (int i = 0; i < kRoots; i += 2) v.push_back(i);
             // After the 50000 even roots come the odd ones from the back, sparing 999, 1999 and
             // so on to 99999: again 100 survivors.
             for (int i = kRoots - 1; i > 0; i -= 2)
                 if (i % 1000 != 999) v.push_back(i);
             return v;
         }},
    };
    for (const auto& c : cases) {
        Scene& scene = *engine.scenes().loadScene("extra");
        // The scene's own root comes first, so survivor i is expected at sibling index 1 + i.
        const std::size_t before = scene.rootCount(); // "extra_root"
        std::vector<int> order;
        std::vector<GameObject*> made;
        for (int i = 0; i < kRoots; ++i) {
            auto& g = GameObject::create("o");
            auto& n = g.addComponent<Numbered>();
            n.n = i;
            n.order = &order;
            made.push_back(&g);
        }
        const std::vector<int> queued = c.queued();
        std::vector<bool> dies(kRoots, false);
        for (int i : queued) {
            destroy(*made[static_cast<std::size_t>(i)]);
            dies[static_cast<std::size_t>(i)] = true;
        }
        // destroy only queues; the step runs the queue.
        engine.step(0.016);
        ASSERT_EQ(order, queued) << c.name;
        std::vector<GameObject*> survivors;
        for (int i = 0; i < kRoots; ++i)
            if (!dies[static_cast<std::size_t>(i)]) survivors.push_back(made[static_cast<std::size_t>(i)]);
        ASSERT_EQ(scene.rootCount(), before + survivors.size()) << c.name;
        const auto roots = scene.rootGameObjects();
        ASSERT_EQ(roots.size(), before + survivors.size()) << c.name;
        for (std::size_t i = 0; i < survivors.size(); ++i) {
            ASSERT_EQ(roots[before + i], survivors[i]) << c.name << " at " << i;
            ASSERT_EQ(survivors[i]->transform().siblingIndex(), static_cast<int>(before + i)) << c.name;
        }
        // Reordering and destroying now still work on the live roots.
        survivors.back()->transform().setSiblingIndex(0);
        // The last survivor goes from index 100 to 0, ahead of extra_root as well.
        EXPECT_EQ(scene.rootGameObjects().front(), survivors.back()) << c.name;
        destroyImmediate(*survivors.front());
        EXPECT_EQ(scene.rootCount(), before + survivors.size() - 1) << c.name;
        engine.scenes().loadScene("loading"); // the rest end while `order` lives
    }
    EXPECT_TRUE(errors().empty());
}

TEST(EngineTeardown, AHundredThousandObjectsEndWithTheEngine) {
    constexpr int kRoots = 100000;
    // Declared outside the block because the engine's shut-down still makes the components write
    // to it.
    std::vector<int> order;
    {
        EngineFixture f;
        for (int i = 0; i < kRoots; ++i) {
            auto& root = GameObject::create("o");
            auto& c = root.addComponent<Numbered>();
            c.n = i;
            c.order = &order;
            // Children on the odd roots carry no Numbered, so there is still one entry per root.
            if (i % 2) GameObject::create("child", &root.transform());
        }
        f.engine.step(0.016);
    }
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kRoots));
    for (int i = 0; i < kRoots; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

} // namespace
