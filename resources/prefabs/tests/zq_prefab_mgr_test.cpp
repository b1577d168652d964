/*
 * Tests how prefab records are loaded, placed, pooled, reused and expired, against a really packed
 * content directory. The fixture builds a fresh world for a case, and game time moves only when
 * frame steps the engine. Records come from LoadPrefab or LoadPrefabFromPool and go back through
 * DestroyPrefab, which either pools them or destroys their object. Two kinds of evidence are read
 * throughout: the manager's idle lists by name, and the number of holds on a template.
 */
#include "core/common/singleton_registry.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;
using AAM = AddressableAssetManager;
using Info = ZqPrefabInfoPtr;

// A package with two object templates under "Prefab/", packed by the
// content tool; the engine, content system, asset facade and pool roots of
// a running client around them. Frames are 0.5 s of game time.
struct PoolWorld : ::testing::Test {
    // Members are destroyed in reverse order, so the directory outlives the content system and the
    // engine that were pointed at it.
    test_support::TempDir dir{"prefabs"};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<content::ContentSystem> cs;
    ZqResMgr* res = nullptr;
    GameObject* holder = nullptr;

    // The order matters: the package is packed before the engine and content system are given its
    // path, and the content system is initialized before the scene objects and pool roots are
    // made.
    void SetUp() override {
        resetSingletons();
        fs::create_directories(dir / "src/Prefab");
        // The tree is three levels deep so that a layer change can be checked below the direct
        // children as well.
        test_support::writeText(
            dir / "src/Prefab/box.prefab.json",
            R"({"name": "box", "children": [{"name": "lid", "layer": 2, "children": [{"name": "handle"}]}]})");
        // The rim has a layer of its own, which lets a case see whether a load left the template's
        // layers alone.
        test_support::writeText(dir / "src/Prefab/coin.prefab.json",
                                R"({"name": "coin", "children": [{"name": "rim", "layer": 2}]})");
        tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string());
        engine = std::make_unique<Engine>();
        engine->application().streamingAssetsPath = (dir / "pkg").string();
        engine->application().persistentDataPath = (dir / "persistent").string();
        cs = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "persistent").string(), {}});
        AAM::Reset();
        auto init = cs->initialize();
        frame();
        // One frame is expected to finish the initialization; stopping here keeps a failed setup
        // from showing up as puzzling load errors.
        ASSERT_TRUE(init->isDone());
        auto& main = GameObject::create("main");
        res = &main.addComponent<ZqResMgr>();
        auto& pool = GameObject::create("pool", &main.transform());
        // The roots must exist before a record is released to the pool, because Recovery moves its
        // object under transPoolPrefab.
        ZqPoolMgr::Instance().Init(&pool.transform());
        holder = &GameObject::create("holder");
    }
    // This runs before the fixture's members are destroyed, so the engine and content system are
    // still there during the resets.
    void TearDown() override {
        AAM::Reset();
        resetSingletons();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(0.5);
    }
    // The manager takes bare names such as "box", while the asset facade counts holds under the
    // address "Prefab/box".
    static int holds(const std::string& name) { return AAM::CountOf("Prefab/" + name); }
    ZqPrefabMgr& mgr() { return ZqPrefabMgr::Instance(); }
};

TEST_F(PoolWorld, RootsInOrderUnderTheParentWithOnlyCharacterInactive) {
    Transform* pool = GameObject::find("main")->transform().find("pool");
    ASSERT_NE(pool, nullptr);
    // The names follow the order in which Init creates the roots, since child i is matched with
    // fields[i]. Note that transPoolItem belongs to the object named "ItemSlot".
    const std::vector<std::string> names{"Fx", "Sound", "Character", "ItemSlot", "UI", "Prefab"};
    ASSERT_EQ(pool->childCount(), names.size());
    auto& p = ZqPoolMgr::Instance();
    const Ref<Transform>* fields[] = {&p.transPoolFx,   &p.transPoolSound, &p.transPoolCharacter,
                                      &p.transPoolItem, &p.transPoolUI,    &p.transPoolPrefab};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Transform& child = pool->getChild(i);
        EXPECT_EQ(child.gameObject().name(), names[i]);
        EXPECT_EQ(fields[i]->get(), &child) << names[i];
        EXPECT_EQ(child.gameObject().activeSelf(), names[i] != "Character") << names[i];
    }
}

TEST_F(PoolWorld, PooledInstanceIsReusedByNameWithItsObjectAndNoNewLoad) {
    std::vector<std::string> calls;
    auto ok = [&](const Info& i) { calls.push_back("ok " + i->resName); };
    Info a = mgr().LoadPrefabFromPool("box", {}, ok);
    ASSERT_TRUE(a->hasObject()) << "a template on the device arrives inside the call";
    EXPECT_EQ(calls, std::vector<std::string>{"ok box"});
    EXPECT_EQ(a->releaseType, ZqPrefabInfo::ReleaseType::Recovery);
    Transform* obj = a->transRoot.get();
    EXPECT_EQ(obj->gameObject().name(), "box");
    EXPECT_EQ(holds("box"), 1);

    mgr().DestroyPrefab(a, false);
    mgr().DestroyPrefab(a, false); // twice: listed once
    ASSERT_EQ(mgr().pool().at("box").size(), 1u);
    EXPECT_EQ(obj->parent(), ZqPoolMgr::Instance().transPoolPrefab.get());
    EXPECT_FALSE(obj->gameObject().activeSelf());
    EXPECT_EQ(holds("box"), 1) << "a pooled instance keeps its template";

    // Another name does not take it; the same name does, before the call returns.
    Info c = mgr().LoadPrefabFromPool("coin", {}, ok);
    EXPECT_NE(c, a);
    // Emptied so that the check below sees only the callback made by the reuse.
    calls.clear();
    Info b = mgr().LoadPrefabFromPool("box", {}, ok);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transRoot.get(), obj);
    EXPECT_TRUE(obj->gameObject().activeSelf());
    EXPECT_EQ(calls, std::vector<std::string>{"ok box"});
    EXPECT_EQ(holds("box"), 1) << "no second load";
    // Taking the last idle record leaves its name in the map with an empty list, which is why at
    // still works here.
    EXPECT_TRUE(mgr().pool().at("box").empty());

    // Forced: destroyed instead of pooled, the template given back.
    mgr().DestroyPrefab(b, true);
    frame();
    EXPECT_FALSE(b->hasObject());
    // One object meant one hold, and destroying it brings the count from 1 to 0.
    EXPECT_EQ(holds("box"), 0);
    EXPECT_TRUE(mgr().pool().at("box").empty());
}

TEST_F(PoolWorld, PlainLoadsAreDestroyedOnReleaseAndFailuresOnlyMark) {
    Info a = mgr().LoadPrefab("box");
    ASSERT_TRUE(a->hasObject());
    EXPECT_EQ(a->releaseType, ZqPrefabInfo::ReleaseType::Destroy);
    // Even unforced, this destroys the object, because the release type is Destroy. No idle list
    // is made for the name, as the count of 0 below shows.
    mgr().DestroyPrefab(a, false);
    EXPECT_FALSE(a->hasObject());
    EXPECT_EQ(holds("box"), 0);
    EXPECT_EQ(mgr().pool().count("box"), 0u);

    std::string failed;
    bool ok = false;
    Info f = mgr().LoadPrefab(
        "missing", {}, [&](const Info&) { ok = true; }, [&](const std::string& a) { failed = a; });
    // The failure callback gets the full address, not the bare name that was asked for.
    EXPECT_EQ(failed, "Prefab/missing");
    EXPECT_FALSE(ok);
    // The load failed, so the record has no object to remove and the release just marks it.
    mgr().DestroyPrefab(f, false);
    EXPECT_TRUE(f->markAsDestroyed);
    mgr().DestroyPrefab(nullptr, false);
}

TEST_F(PoolWorld, ReleasedWhileLoadingMakesNoObjectAndGivesTheTemplateBack) {
    bool ok = false;
    std::string notReady;
    // The final true forces an asynchronous load. Without it a template on the device would arrive
    // inside the call, leaving no moment in which to release the record while it is loading.
    Info a = mgr().LoadPrefabFromPool(
        "coin", [&](const std::string& s) { notReady = s; }, [&](const Info&) { ok = true; }, {}, true);
    EXPECT_EQ(notReady, "Prefab/coin");
    EXPECT_FALSE(a->hasObject());
    mgr().DestroyPrefab(a, false);
    EXPECT_TRUE(a->markAsDestroyed);
    // The frames let the pending load come in. As the record is already marked, no object is made,
    // the success callback stays silent and the hold is given back.
    frame(2);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(a->hasObject());
    EXPECT_EQ(holds("coin"), 0);
    EXPECT_EQ(GameObject::find("coin"), nullptr);
}

TEST_F(PoolWorld, PlacementAndLayerBeforeTheObjectAndOnReuse) {
    Info a = mgr().LoadPrefabFromPool("box", {}, {}, {}, true); // arrives next frame
    // There is no object yet, so SetParent and SetLayer only store their values. OnLoadDone
    // applies them in the next frame, the layer because 7 is above 0.
    a->SetParent(&holder->transform(), false, {1, 2, 3}, {0, 90, 0}, 2);
    a->SetLayer(7);
    frame();
    ASSERT_TRUE(a->hasObject());
    Transform* obj = a->transRoot.get();
    EXPECT_EQ(obj->parent(), &holder->transform());
    EXPECT_EQ(obj->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(obj->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(obj->localScale(), (Vector3{2, 2, 2}));
    Transform* lid = obj->find("lid");
    Transform* handle = obj->find("lid/handle");
    EXPECT_EQ(obj->gameObject().layer(), 7);
    EXPECT_EQ(lid->gameObject().layer(), 7);
    EXPECT_EQ(handle->gameObject().layer(), 7);

    // Applied once: a second SetParent without force stores but does not move.
    auto& other = GameObject::create("other");
    a->SetParent(&other.transform(), false, {9, 9, 9}, {0, 0, 0}, 1);
    EXPECT_EQ(obj->parent(), &holder->transform());
    // The record and the scene now disagree on purpose: transParent already names the new parent,
    // while the object stays where it was until an update is forced.
    EXPECT_EQ(a->transParent.get(), &other.transform());
    a->SetParent(&other.transform(), true, {9, 9, 9}, {0, 0, 0}, 1);
    EXPECT_EQ(obj->parent(), &other.transform());

    // Into the pool: the record forgets parent and layer, the objects keep their layers.
    mgr().DestroyPrefab(a, false);
    EXPECT_EQ(a->transParent.get(), nullptr);
    EXPECT_EQ(a->_layer, 0);
    // With this flag cleared, the unforced SetParent on the reused record below moves the object
    // again.
    EXPECT_FALSE(a->_hasDoSetParent);
    Info b = mgr().LoadPrefabFromPool("box");
    ASSERT_EQ(b, a);
    EXPECT_EQ(obj->parent(), ZqPoolMgr::Instance().transPoolPrefab.get()) << "no placement yet";
    EXPECT_EQ(handle->gameObject().layer(), 7) << "the previous holder's layers stay";
    b->SetParent(&holder->transform(), false, {0, 1, 0}, {0, 0, 0}, 1);
    EXPECT_EQ(obj->parent(), &holder->transform());
    EXPECT_EQ(obj->localPosition(), (Vector3{0, 1, 0}));
    b->SetLayer(3);
    EXPECT_EQ(handle->gameObject().layer(), 3);

    // Layer 0 before the load leaves the template's own layers.
    Info c = mgr().LoadPrefab("coin", {}, {}, {}, true);
    ASSERT_FALSE(c->hasObject());
    // Called before the object exists, this only stores 0, and OnLoadDone changes layers only for
    // values above 0. The same call after the load would set the whole tree to layer 0.
    c->SetLayer(0);
    frame();
    ASSERT_TRUE(c->hasObject());
    EXPECT_EQ(c->transRoot->find("rim")->gameObject().layer(), 2);
    EXPECT_EQ(c->transRoot->gameObject().layer(), 0);
}

// Game time advances 0.5 s a frame; the pass is run by hand at chosen times.
TEST_F(PoolWorld, IdleExpiryRemovesAtMostOneNamePerPass) {
    // Steps frames until game time reaches t. The small slack keeps a sum that falls just short of
    // t from costing another half-second frame.
    auto at = [&](double t) {
        while (engine->time().time() < t - 1e-9) frame();
    };
    at(10);
    Info box1 = mgr().LoadPrefabFromPool("box");
    Info box2 = mgr().LoadPrefabFromPool("box");
    Info coin = mgr().LoadPrefabFromPool("coin");
    mgr().DestroyPrefab(box1, false); // idle from 10
    mgr().DestroyPrefab(coin, false); // idle from 10
    at(20);
    mgr().DestroyPrefab(box2, false); // idle from 20
    // An exact comparison works because multiples of 0.5 add up in binary without rounding.
    ASSERT_EQ(engine->time().time(), 20);
    // Neither box was idle when the second was asked for, so both were loaded and each took a
    // hold.
    EXPECT_EQ(holds("box"), 2);

    struct Step {
        double time;
        std::vector<std::string> names; // left after the pass
        std::size_t boxes;
        int boxHolds, coinHolds;
    };
    // Idle time is the pass time less the release time and must exceed 60 s. At 70.5 box1 has 70.5
    // - 10 = 60.5 s and goes, while box2 has 50.5 s and stays. The box list is not emptied, so the
    // same pass moves on to coin, which is also at 60.5 s.
    const Step steps[] = {
        {70, {"box", "coin"}, 2, 2, 1}, // exactly 60 s idle: kept
        {70.5, {"box"}, 1, 1, 0},       // box1 expired, box list not empty; coin emptied and removed
        {80, {"box"}, 1, 1, 0},         // box2 exactly 60 s
        {80.5, {}, 0, 0, 0},            // box2 expired, list emptied: name removed
    };
    for (const Step& s : steps) {
        at(s.time);
        mgr().FixedUpdate();
        std::vector<std::string> names;
        // The names are compared as a list, so the expected rows rely on the map being walked with
        // box before coin.
        for (auto& [n, l] : mgr().pool()) names.push_back(n);
        EXPECT_EQ(names, s.names) << s.time;
        // count is asked first because at would throw once the name has been removed.
        EXPECT_EQ(mgr().pool().count("box") ? mgr().pool().at("box").size() : 0u, s.boxes) << s.time;
        EXPECT_EQ(holds("box"), s.boxHolds) << s.time;
        EXPECT_EQ(holds("coin"), s.coinHolds) << s.time;
    }
    EXPECT_FALSE(box1->hasObject());
    EXPECT_FALSE(coin->hasObject());
}

TEST_F(PoolWorld, OnePassRemovesOneEmptiedNameAndTheNextWaits) {
    Info a = mgr().LoadPrefabFromPool("box");
    Info b = mgr().LoadPrefabFromPool("coin");
    mgr().DestroyPrefab(a, false);
    mgr().DestroyPrefab(b, false);
    // 123 frames of 0.5 s make 61.5 s, past the 60 s limit for both records, so only the one-name
    // rule can keep coin back.
    frame(123); // 61.5 s
    mgr().FixedUpdate();
    EXPECT_EQ(mgr().pool().size(), 1u) << "the first emptied name ends the pass";
    EXPECT_EQ(mgr().pool().count("coin"), 1u);
    EXPECT_EQ(mgr().pool().at("coin").size(), 1u) << "its entries have not been looked at";
    EXPECT_EQ(holds("coin"), 1);
    mgr().FixedUpdate();
    EXPECT_TRUE(mgr().pool().empty());
    EXPECT_EQ(holds("coin"), 0);
    // The two passes are the two calls above; the 123 frames added none.
    EXPECT_EQ(mgr().expiryPasses(), 2);
}

} // namespace
} // namespace zq
