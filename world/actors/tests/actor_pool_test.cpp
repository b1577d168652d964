/*
 * Takes actors through create, destroy, parking and reuse, against packed content and a small
 * model table. A destroyed actor is parked under its resource name with the level time as its
 * stamp; a later create of that name takes it back, and FixedUpdate drops it once it is too old.
 * Throughout, the tests watch how many holds remain on each template, since each path must give
 * them back exactly once. Every test calls start first, with the folders that are to be remote.
 */
#include "config/model_cfg.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/level_time.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Models 1001 "hero" and 1002 "slime", 1003 "ghost" whose template is missing.
void loadModels() {
    const std::vector<std::pair<int, std::string>> rows{{1001, "hero"}, {1002, "slime"}, {1003, "ghost"},
                                                        {1004, "bat"}, {9999, "tool_default"}};
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.first);
    // The row is picked by this counter and not by the id passed in, so it relies on tableFile
    // calling the function once per id, in order.
    std::size_t i = 0;
    ZqCfgMgr::InitConfigFile(typeid(ModelCfg), test::tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int) {
                                 // The string has to be created before the builder starts the
                                 // table, since FlatBuffers does not allow a string to be written
                                 // inside an open table.
                                 auto name = b.CreateString(rows[i].second);
                                 fbs::ModelCfgBuilder m(b);
                                 m.add_Id(rows[i].first);
                                 m.add_ResName(name);
                                 ++i;
                                 return m.Finish();
                             }));
}

struct ActorPool : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"actor_pool"};
    Engine* engine = nullptr;
    ZqActorMgr* mgr = nullptr;

    // Not part of the constructor, because each test chooses its remote folders. Old singletons
    // and config go first, then the content is added and the engine started, and only then come
    // the table and the managers. "ghost" gets no template on purpose, although the table lists
    // it.
    void start(const std::vector<std::string>& remote = {}) {
        resetSingletons();
        ZqCfgMgr::Destroy();
        for (const char* n : {"hero", "hero_battle", "slime", "bat", "tool_actor"})
            content.add(std::string("Character/") + n + ".prefab.json",
                        std::string(R"({"name": ")") + n + R"(", "children": [{"name": "body"}]})");
        engine = &content.start(remote);
        loadModels();
        GameObject& main = GameObject::create("main");
        main.addComponent<ZqResMgr>();
        main.addComponent<ZqSequenceMgr>();
        GameObject& pool = GameObject::create("pool");
        pool.transform().setParent(&main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
        mgr = &ZqActorMgr::Instance();
    }
    // The body runs before the members are destroyed, so the config and the singletons go while
    // the packed content still exists.
    ~ActorPool() override {
        ZqCfgMgr::Destroy();
        resetSingletons();
    }
    void frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->step(dt);
    }
    // Moves in steps of half a second. The small margin keeps rounding from adding a step, and a
    // time that is not a multiple of 0.5 is rounded up.
    void seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.5) engine->step(0.5);
    }
    // The number of holds still open on the template; 0 means that everything taken was given
    // back.
    static int holds(const std::string& name) {
        return AddressableAssetManager::CountOf(ZqResMgr::GetResPathByTypeAndName(7, name));
    }
    // Looks at scene roots only, so an actor parked below the pool or placed under a parent is not
    // counted.
    static std::size_t shown(const std::string& name) {
        std::size_t n = 0;
        for (Scene* s : Engine::current().scenes().loadedScenes())
            for (GameObject* g : s->rootGameObjects())
                if (g && g->name() == name && g->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(ActorPool, ALocalTemplateLoadsAtOnceAndARemoteOneLater) {
    start({"Character"});
    auto later = mgr->CreateActor(1001, false, true, true);
    // With the folder remote, the record comes back before its object, already carrying the name
    // and the card flag.
    EXPECT_EQ(later->transRoot.get(), nullptr);
    EXPECT_TRUE(later->isInCardUI);
    EXPECT_EQ(later->resName, "hero");
    frames(10);
    ASSERT_NE(later->transRoot.get(), nullptr);
    EXPECT_EQ(later->transRoot->gameObject().name(), "hero");
    EXPECT_EQ(holds("hero"), 1);
}

TEST_F(ActorPool, DestroyBeforeTheLoadShowsNothingAndReleasesOnce) {
    start({"Character"});
    auto l = mgr->CreateActor(1001, true, false, false);
    // The load is still running, so the destroy can only mark the record. When the template
    // arrives, the load gives it back instead of showing the actor and clears the mark, which is
    // why the mark is true here and false after the frames.
    mgr->DestroyActor(l);
    EXPECT_TRUE(l->markAsDestroyed);
    frames(10);
    EXPECT_EQ(l->transRoot.get(), nullptr);
    EXPECT_EQ(shown("hero"), 0u);
    EXPECT_EQ(holds("hero"), 0) << "the template went back once";
    EXPECT_FALSE(l->markAsDestroyed) << "reset";
    // A record that never got an object is not worth keeping, so nothing is parked.
    EXPECT_TRUE(mgr->_dicPoolActor.empty());
}

TEST_F(ActorPool, ACreateWithinThirtySecondsReusesTheRecordAndItsObject) {
    start();
    auto l = mgr->CreateActor(1001, false, false, false);
    frames(2);
    ASSERT_NE(l->transRoot.get(), nullptr);
    Transform* root = l->transRoot.get();
    mgr->DestroyActor(l);
    EXPECT_FALSE(root->gameObject().activeSelf());
    EXPECT_EQ(root->parent(), ZqPoolMgr::Instance().transPoolCharacter.get());
    // Well inside the thirty seconds for which a parked actor is kept.
    seconds(10);
    // No frame runs between this call and the checks, so the reuse has to be complete when the
    // create returns: same record, same root, active again.
    auto again = mgr->CreateActor(1001, false, false, false);
    EXPECT_EQ(again, l);
    EXPECT_EQ(again->transRoot.get(), root);
    EXPECT_TRUE(root->gameObject().activeSelf()) << "OnLoadDone ran before the create returned";
    int called = 0;
    again->SetCallback(ZqActorLoader::ActorLoadFinishDelegate::from(
                           [&](const std::shared_ptr<ZqActorLoader>& x, const Value&) { called += x == l; }),
                       Value());
    EXPECT_EQ(called, 1) << "a callback set on a loaded actor runs at once";
    // Reuse takes no second hold on the template; the one from the first load goes on through the
    // parking.
    EXPECT_EQ(holds("hero"), 1);
}

TEST_F(ActorPool, BattleAndOrdinaryActorsArePooledApartAndTheFirstParkedIsReusedFirst) {
    start();
    auto a = mgr->CreateActor(1001, false, false, false);
    auto b = mgr->CreateActor(1001, false, false, false);
    auto battle = mgr->CreateBattleActor(1001, false);
    frames(2);
    // The pool goes by resource name, and the battle variant has its own, so the two kinds cannot
    // be mixed up.
    EXPECT_EQ(battle->resName, "hero_battle");
    mgr->DestroyActor(a);
    mgr->DestroyActor(b);
    mgr->DestroyActor(battle);
    mgr->DestroyActor(b); // again: not listed twice
    EXPECT_EQ(mgr->_dicPoolActor["hero"].size(), 2u);
    EXPECT_EQ(mgr->_dicPoolActor["hero_battle"].size(), 1u);
    // The battle create must skip the two ordinary actors parked before it. The ordinary ones then
    // come back in the order they were parked, a before b.
    EXPECT_EQ(mgr->CreateBattleActor(1001, false), battle);
    EXPECT_EQ(mgr->CreateActor(1001, false, false, false), a);
    EXPECT_EQ(mgr->CreateActor(1001, false, false, false), b);
}

TEST_F(ActorPool, AParkedActorIsKeptThirtySecondsOfLevelTimeAndThenGoes) {
    start();
    auto l = mgr->CreateActor(1002, false, false, false);
    frames(2);
    // A Ref reads as null once its object is destroyed, so it can be asked after the sweep, when a
    // plain pointer would dangle.
    Ref<GameObject> obj(&l->transRoot->gameObject());
    seconds(5);
    mgr->DestroyActor(l);
    const float parked = l->lifeTime;
    EXPECT_NEAR(parked, LevelClock::current().timeSinceLevelLoad(), 1e-4);
    // Exactly thirty seconds after the stamp the actor is still kept; the next half second takes
    // it over the limit. Steps of 0.5 are exact in binary, so the border is hit precisely.
    seconds(30);
    mgr->FixedUpdate();
    EXPECT_NE(obj.get(), nullptr) << "at t + 30 it is kept";
    seconds(0.5);
    mgr->FixedUpdate();
    // One more frame, so that a destroy put off to the end of a frame has taken place before the
    // checks.
    frames(1);
    EXPECT_EQ(obj.get(), nullptr) << "after t + 30 it is gone";
    EXPECT_EQ(l->transRoot.get(), nullptr);
    EXPECT_EQ(holds("slime"), 0);
    EXPECT_TRUE(mgr->_dicPoolActor.empty());
}

TEST_F(ActorPool, AfterASceneLoadTheLevelTimeStartsAgain) {
    start();
    engine->scenes().registerScene("battle", [](Scene&) {});
    GameObject& main = *GameObject::find("main");
    // The main object carries the managers and the pool, so it has to survive the scene change for
    // the parked actor to be found afterwards.
    engine->scenes().dontDestroyOnLoad(main);
    seconds(40);
    auto l = mgr->CreateActor(1002, false, false, false);
    frames(2);
    mgr->DestroyActor(l);
    // The stamp is about 40, taken from the old level's clock. After the load the clock starts at
    // 0 again, so at 35 it is still short of 40 + 30 = 70 and the actor stays, though it has been
    // parked for more than thirty seconds.
    EXPECT_GT(l->lifeTime, 39);
    engine->scenes().loadScene("battle");
    seconds(35);
    mgr->FixedUpdate();
    EXPECT_EQ(mgr->_dicPoolActor["slime"].size(), 1u) << "level time 35 has not passed 40 + 30";
}

TEST_F(ActorPool, ClearActorPoolEmptiesOneNamePerSweep) {
    start();
    // Three models with three resource names give the pool three entries to empty.
    for (int id : {1001, 1002, 1004}) {
        auto l = mgr->CreateActor(id, false, false, false);
        frames(2);
        mgr->DestroyActor(l);
    }
    seconds(1);
    // The call itself removes nothing yet; each FixedUpdate then drops one name, leaving 2, 1 and
    // 0. Only about a second has passed since the parking, so age cannot be the cause.
    mgr->ClearActorPool();
    for (std::size_t left : {2u, 1u, 0u}) {
        mgr->FixedUpdate();
        EXPECT_EQ(mgr->_dicPoolActor.size(), left);
    }
    EXPECT_EQ(holds("hero") + holds("slime") + holds("bat"), 0);
}

TEST_F(ActorPool, UnknownModelsFailedLoadsAndObjectsDestroyedFromOutside) {
    start();
    // An unknown id still yields a record, so the caller gets an object to hold but never a root.
    auto none = mgr->CreateActor(4242, false, false, false);
    EXPECT_TRUE(log.contains("no model 4242"));
    frames(2);
    EXPECT_EQ(none->transRoot.get(), nullptr);

    // This id is in the table but its template is missing, so the failure comes from the load and
    // not from the lookup.
    auto ghost = mgr->CreateActor(1003, false, false, false);
    frames(2);
    EXPECT_TRUE(log.contains("ghost did not load"));
    mgr->DestroyActor(ghost);
    // No load will complete for this record any more, so the mark stays set, unlike after a
    // destroy during a load that succeeds.
    EXPECT_TRUE(ghost->markAsDestroyed);

    auto l = mgr->CreateActor(1001, false, false, false);
    frames(2);
    // The object vanishes without the manager knowing. The destroy must still give back the
    // template, and must not park a record that has nothing to show.
    destroyImmediate(l->transRoot->gameObject());
    mgr->DestroyActor(l);
    EXPECT_EQ(holds("hero"), 0) << "its template goes back";
    EXPECT_FALSE(l->holdsInstance());
    EXPECT_TRUE(mgr->_dicPoolActor["hero"].empty());

    // The id 8888 is not in the table; the resource name is passed in directly, and that name also
    // decides where the actor is parked.
    auto tool = mgr->CreateActorByTool(8888, "tool_actor");
    frames(2);
    ASSERT_NE(tool->transRoot.get(), nullptr);
    EXPECT_EQ(tool->resName, "tool_actor");
    mgr->DestroyActor(tool);
    EXPECT_EQ(mgr->_dicPoolActor["tool_actor"].size(), 1u) << "parked under the name it loaded";
}

TEST_F(ActorPool, EveryPendingDeathSequenceStopsOnDestroy) {
    start();
    auto l = mgr->CreateActor(1001, false, false, false);
    frames(2);
    int fired = 0;
    auto count = ZqSequenceCallback::from([&](const ZqSequenceParams&) { ++fired; });
    // Two sequences are pending, of 1 and 2 seconds, so stopping just the latest would not be
    // enough.
    mgr->RegistSequenceGoingToDestroy(l, 1, count, std::nullopt);
    mgr->RegistSequenceGoingToDestroy(l, 2, count, std::nullopt);
    EXPECT_EQ(l->destroyToClearSequence.size(), 2u);
    mgr->DestroyActor(l);
    auto reused = mgr->CreateActor(1001, false, false, false);
    EXPECT_EQ(reused, l);
    // Three seconds outlast both sequences. The record in use is the same one, so a callback left
    // over would act on the new actor.
    seconds(3);
    EXPECT_EQ(fired, 0) << "no earlier death fires on the reused actor";
}

} // namespace
} // namespace zq
