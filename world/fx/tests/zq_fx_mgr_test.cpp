#include "core/common/singleton_registry.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/templates/render_component_readers.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/fx/fx_component_readers.h"
#include "world/fx/zq_fx_behaviour.h"
#include "world/fx/zq_fx_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using AAM = AddressableAssetManager;

// "spark": a behaviour listing two of its three renderers, one of them
// "_nohighlight"; "named": a template whose object is named otherwise.
constexpr const char* kSpark = R"({"name": "spark", "components": [
    {"type": "ZqFxBehaviour", "listRenderer": ["core", "edge_nohighlight"]}],
  "children": [
    {"name": "core", "components": [{"type": "MeshRenderer", "sortingOrder": 1}]},
    {"name": "edge_nohighlight", "components": [{"type": "MeshRenderer", "sortingOrder": 1}]},
    {"name": "extra", "components": [{"type": "MeshRenderer", "sortingOrder": 1}]}]})";

struct FxWorld : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"fx"};
    Engine* engine = nullptr;
    ZqResMgr* res = nullptr;

    void SetUp() override {
        resetSingletons();
        auto& readers = content::TemplateComponentReaders::Instance();
        registerRenderContent(readers);
        registerMediaContent(readers);
        registerFxContent(readers);
        content.add("FX/spark.prefab.json", kSpark);
        content.add("FX/named.prefab.json", R"({"name": "other_name"})");
        engine = &content.start();
        auto& main = GameObject::create("main");
        res = &main.addComponent<ZqResMgr>();
        main.addComponent<ZqSequenceMgr>();
        auto& pool = GameObject::create("pool", &main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
    }
    void TearDown() override { resetSingletons(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(0.5);
    }
    // Frames until the asynchronous loads have arrived.
    void settle() { frame(4); }
    static int holds(const std::string& name) { return AAM::CountOf("FX/" + name); }
    ZqFxMgr& mgr() { return ZqFxMgr::Instance(); }
    Transform* poolFx() { return ZqPoolMgr::Instance().transPoolFx.get(); }
};

TEST_F(FxWorld, TheManagerMakesItsRootAndAnEffectLoadsWithItsSettings) {
    EXPECT_NE(mgr().allFxRoot(), nullptr);
    EXPECT_EQ(mgr().allFxRoot()->gameObject().name(), "FxRoot");
    GameObject& parent = GameObject::create("hand");
    auto info = mgr().CreateFx("spark", -1, {}, {}, {}, true);
    EXPECT_FALSE(info->hasObject()) << "forced asynchronous: handed out before the template";
    info->SetParent(&parent.transform(), {1, 2, 3}, Quaternion{}, -2);
    info->SetOrderInLayer(5);
    settle();
    ASSERT_TRUE(info->hasObject());
    Transform* root = info->transRoot.get();
    EXPECT_EQ(root->parent(), &parent.transform());
    EXPECT_EQ(root->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(root->localScale(), (Vector3{-2, 2, 2})) << "a negative scale mirrors x";
    for (auto* r : root->gameObject().getComponentsInChildren<Renderer>(true)) EXPECT_EQ(r->sortingOrder, 5);
    EXPECT_EQ(info->sortingOrder, -1) << "applied once";
    EXPECT_EQ(holds("spark"), 1);
    mgr().DestroyFx(info);
    frame();
    EXPECT_EQ(holds("spark"), 0);
    EXPECT_FALSE(info->hasObject());
}

// Released before the template arrives: nothing is instantiated and the
// template's hold goes back on arrival.
TEST_F(FxWorld, ReleaseWhileLoading) {
    int loaded = 0;
    auto info = mgr().CreateFx("spark", -1, {}, [&](const ZqFxInfoPtr&) { ++loaded; }, {}, true);
    mgr().DestroyFx(info);
    EXPECT_TRUE(info->markAsDestroyed);
    settle();
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(info->hasObject());
    EXPECT_FALSE(info->markAsDestroyed) << "the arrival resets the record";
    EXPECT_EQ(holds("spark"), 0);
    EXPECT_EQ(GameObject::find("spark"), nullptr);
}

// Type 2 released twice is parked once, its expiry 40 s after the second
// release; taken back from the pool it is the same record and object before
// the call returns, its success action run, and SetParent places it.
TEST_F(FxWorld, ParkTwiceThenReuseBeforeReturn) {
    auto info = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    settle();
    Transform* object = info->transRoot.get();
    ASSERT_NE(object, nullptr);
    mgr().DestroyFx(info);
    frame(2);
    mgr().DestroyFx(info);
    ASSERT_EQ(mgr().pool().at("spark").size(), 1u);
    EXPECT_FLOAT_EQ(info->lifeTime, static_cast<float>(engine->time().time()) + 40);
    EXPECT_EQ(object->parent(), poolFx());
    EXPECT_FALSE(object->gameObject().activeSelf());
    bool ran = false;
    auto again = mgr().CreateFxFromPool("spark", -1, {}, [&](const ZqFxInfoPtr& i) { ran = i == info; });
    EXPECT_EQ(again, info);
    EXPECT_TRUE(ran) << "the success action ran before the call returned";
    EXPECT_EQ(again->transRoot.get(), object);
    EXPECT_TRUE(object->gameObject().activeSelf());
    GameObject& hand = GameObject::create("hand");
    again->SetParent(&hand.transform(), {0, 1, 0}, Quaternion{}, 1);
    EXPECT_EQ(object->parent(), &hand.transform());
    EXPECT_EQ(holds("spark"), 1) << "reuse takes no second hold";
}

// A watcher hears each move: a new instance taken, parked on release, the
// parked one taken again, parked by a preload, dropped by the sweep.
TEST_F(FxWorld, PoolMovesReachTheWatcher) {
    std::vector<std::string> moves;
    mgr().onPoolMove = [&](const FxPoolMove& m) {
        static const char* names[] = {"taken parked", "taken new", "parked", "expired"};
        moves.push_back(m.fxName + " " + names[static_cast<int>(m.kind)] + " " + std::to_string(m.parked));
    };
    auto info = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    settle();
    mgr().DestroyFx(info);
    mgr().DestroyFx(info); // parked once
    auto again = mgr().CreateFxFromPool("spark");
    mgr().DestroyFx(again);
    mgr().PreLoadFx({"named"}, {}, true);
    settle();
    frame(82); // 41 s
    mgr().FixedUpdate();
    mgr().FixedUpdate();
    EXPECT_EQ(moves, (std::vector<std::string>{"spark taken new 0", "spark parked 1", "spark taken parked 0",
                                               "spark parked 1", "other_name parked 1", "other_name expired 0",
                                               "spark expired 0"}));
    mgr().onPoolMove = nullptr;
}

// SetOrderInLayer(0) changes nothing; 5 before the load is applied once,
// and not again after a later reuse.
TEST_F(FxWorld, OrderZeroAndFive) {
    auto info = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    info->SetOrderInLayer(5);
    settle();
    Transform* root = info->transRoot.get();
    ASSERT_NE(root, nullptr);
    auto* core = root->find("core")->gameObject().getComponent<Renderer>();
    EXPECT_EQ(core->sortingOrder, 5);
    core->sortingOrder = 7;
    mgr().DestroyFx(info);
    mgr().CreateFxFromPool("spark");
    EXPECT_EQ(core->sortingOrder, 7) << "a reuse does not apply it again";
    info->SetOrderInLayer(0);
    EXPECT_EQ(core->sortingOrder, 7);
}

// In a highlighted effect the listed renderers get 10, the "_nohighlight"
// one 0, and the unlisted one keeps its order; the state comes back on reuse.
TEST_F(FxWorld, HighlightSkipsNoHighlightAndUnlistedRenderers) {
    auto info = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    info->SetHighlight(true);
    settle();
    Transform* root = info->transRoot.get();
    ASSERT_NE(root, nullptr);
    auto order = [&](const char* n) { return root->find(n)->gameObject().getComponent<Renderer>()->sortingOrder; };
    EXPECT_EQ(order("core"), 10);
    EXPECT_EQ(order("edge_nohighlight"), 0);
    EXPECT_EQ(order("extra"), 1);
    info->SetHighlight(false);
    EXPECT_EQ(order("core"), 0);
}

// A sweep in which two lists become empty removes one; the other waits.
TEST_F(FxWorld, OneEmptiedListPerSweep) {
    auto a = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    auto b = mgr().CreateFxFromPool("named", -1, {}, {}, {}, true);
    settle();
    mgr().DestroyFx(a);
    mgr().DestroyFx(b);
    frame(82); // 41 s
    mgr().FixedUpdate();
    EXPECT_EQ(mgr().pool().size(), 1u);
    EXPECT_EQ(holds("spark") + holds("named"), 1) << "the first emptied list ends the sweep";
    mgr().FixedUpdate();
    EXPECT_TRUE(mgr().pool().empty());
    EXPECT_EQ(holds("spark") + holds("named"), 0);
}

// PreLoadFx: an empty list never calls back; names all parked call back
// before returning; a template named otherwise is parked under its object's
// name, which CreateFxFromPool of the resource name does not find, and its
// hold is the loaded address's.
TEST_F(FxWorld, PreLoadEmptyAllParkedAndAnotherObjectName) {
    int finished = 0;
    mgr().PreLoadFx({}, [&] { ++finished; }, true);
    settle();
    EXPECT_EQ(finished, 0);
    mgr().PreLoadFx({"spark", "named"}, [&] { ++finished; }, true);
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mgr().pool().count("spark"), 1u);
    EXPECT_EQ(mgr().pool().count("other_name"), 1u);
    EXPECT_EQ(mgr().pool().count("named"), 0u);
    mgr().PreLoadFx({"spark"}, [&] { ++finished; }, true);
    EXPECT_EQ(finished, 2) << "all parked: called before returning";
    Transform* parked = mgr().pool().at("other_name").front()->transRoot.get();
    auto fresh = mgr().CreateFxFromPool("named", -1, {}, {}, {}, true);
    settle();
    ASSERT_TRUE(fresh->hasObject());
    EXPECT_NE(fresh->transRoot.get(), parked) << "not found under the resource name: a new instance";
    EXPECT_EQ(mgr().pool().at("other_name").size(), 1u);
    mgr().DestroyFx(fresh, true);
    frame(82);
    mgr().FixedUpdate();
    mgr().FixedUpdate();
    EXPECT_EQ(holds("named"), 0) << "the parked instance gave the loaded address back";
    EXPECT_EQ(holds("spark"), 0);
}

// A failed load gives its hold back at once and calls the fail action; a
// failed preload counts down with a warning.
TEST_F(FxWorld, FailedLoads) {
    std::string failed;
    auto info = mgr().CreateFx("missing", -1, {}, {}, [&](const std::string& why) { failed = why; }, true);
    settle();
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(holds("missing"), 0);
    int finished = 0;
    mgr().PreLoadFx({"missing", "spark"}, [&] { ++finished; }, false);
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.contains("ZqFxMgr.PreLoadFx: missing did not load"));
}

// An object destroyed elsewhere: its release gives the hold back once and
// resets the record; parked, the next CreateFxFromPool drops it (hold back)
// and makes a new instance; after expiry every hold is back at 0.
TEST_F(FxWorld, HoldsBackToZeroAlsoForObjectsDestroyedElsewhere) {
    auto live = mgr().CreateFx("spark", -1, {}, {}, {}, true);
    settle();
    destroyImmediate(live->transRoot.get()->gameObject());
    mgr().DestroyFx(live);
    EXPECT_EQ(holds("spark"), 0);
    mgr().DestroyFx(live);
    EXPECT_EQ(holds("spark"), 0) << "given back once";
    EXPECT_FALSE(live->markAsDestroyed) << "a dropped record is not taken for a loading one";

    auto parked = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    settle();
    mgr().DestroyFx(parked);
    destroyImmediate(parked->transRoot.get()->gameObject());
    auto next = mgr().CreateFxFromPool("spark", -1, {}, {}, {}, true);
    EXPECT_NE(next, parked);
    EXPECT_TRUE(mgr().pool().at("spark").empty());
    EXPECT_EQ(holds("spark"), 1) << "the dead parked record's hold went back; the new load holds one";
    EXPECT_TRUE(parked->heldTemplate().empty());
    settle();
    EXPECT_EQ(holds("spark"), 1);
    mgr().DestroyFx(next);
    frame(82);
    mgr().FixedUpdate();
    EXPECT_EQ(holds("spark"), 0);
}

// The auto-release timer releases the effect with its own type, on game time.
TEST_F(FxWorld, AutoReleaseAfterItsDuration) {
    auto info = mgr().CreateFxFromPool("spark", 10.0f, {}, {}, {}, true);
    settle();
    ASSERT_TRUE(info->hasObject());
    EXPECT_TRUE(mgr().pool().empty());
    info->Pause();
    frame(20);
    EXPECT_TRUE(mgr().pool().empty()) << "the timer stands while paused";
    info->Continue();
    frame(20);
    ASSERT_EQ(mgr().pool().count("spark"), 1u) << "released into the pool";
}

} // namespace
} // namespace zq
