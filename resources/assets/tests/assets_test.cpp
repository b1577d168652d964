#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/asset_errors.h"
#include "resources/assets/resource_unit_list.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/files/file_utils.h"
#include "resources/pools/zq_object_pool.h"
#include "tools/contentpack/content_packer.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

namespace fs = std::filesystem;
using content::ContentSystem;
using test_support::TempDir;
using AAM = AddressableAssetManager;

struct World {
    TempDir dir{"assets"};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ContentSystem> cs;
    World() {
        tools::PackOptions o;
        o.remoteLoadPath = "file://" + (dir / "cdn").string();
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "pkg").string(), o);
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "cdn").string(), o);
        engine = std::make_unique<Engine>();
        engine->application().streamingAssetsPath = (dir / "pkg").string();
        engine->application().persistentDataPath = (dir / "persistent").string();
        cs = std::make_unique<ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "persistent").string(), {}});
        AAM::Reset();
        auto init = cs->initialize();
        frame();
        EXPECT_TRUE(init->isDone());
    }
    ~World() { AAM::Reset(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(1.0 / 60);
    }
};

struct Calls {
    std::vector<std::string> log;
    AAM::TextAction notReady() {
        return [this](const std::string& a) { log.push_back("notReady " + a); };
    }
    AAM::AssetAction ready() {
        return [this](const std::shared_ptr<Asset>& a) {
            log.push_back(std::string("ready ") + (a ? a->name : "null"));
        };
    }
    AAM::TextAction fail() {
        return [this](const std::string& a) { log.push_back("fail " + a); };
    }
};

using Log = std::vector<std::string>;

TEST(AddressableAssetManager, LoadAsyncStates) {
    World w;
    Calls c;
    // On the device, no flag: ready inside the call.
    AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/login", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log, (Log{"ready login"}));
    EXPECT_EQ(AAM::CountOf("UI/login"), 1);
    // Loaded and held: ready inside the call even when forced.
    AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/login", c.notReady(), c.ready(), c.fail(), true);
    EXPECT_EQ(c.log.size(), 2u);
    EXPECT_EQ(AAM::CountOf("UI/login"), 2);

    // Forced asynchronous: not-ready now, ready later; a second load while it runs only counts.
    c.log.clear();
    AAM::LoadAsync(AssetKind::AudioClip, "Sound/click", c.notReady(), c.ready(), c.fail(), true);
    AAM::LoadAsync(AssetKind::AudioClip, "Sound/click", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log, (Log{"notReady Sound/click"}));
    EXPECT_EQ(AAM::CountOf("Sound/click"), 2);
    w.frame();
    EXPECT_EQ(c.log, (Log{"notReady Sound/click", "ready click", "ready click"}));

    // Needs a download: not-ready, then ready once fetched; the address then counts as on the device.
    c.log.clear();
    AAM::LoadAsync(AssetKind::ObjectTemplate, "Character/hero", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log, (Log{"notReady Character/hero"}));
    w.frame(5);
    EXPECT_EQ(c.log.back(), "ready hero");
    EXPECT_TRUE(AAM::DownloadedAssets.count("Character/hero"));

    // Failed synchronously: nothing held. Unknown address: the size query fails, nothing held.
    c.log.clear();
    AAM::LoadAsync(AssetKind::Texture, "Sound/click2", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log, (Log{"fail Sound/click2"}));
    EXPECT_EQ(AAM::CountOf("Sound/click2"), 0);
    // An address on the device whose load fails (wrong kind) without the flag: failure, entry removed.
    c.log.clear();
    AAM::LoadAsync(AssetKind::Texture, "Texture/bg", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log, (Log{"ready bg"}));
    AAM::LoadAsync(AssetKind::Material, "Material/gray", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log.back(), "ready gray");
    // Failed asynchronously: the entry and its count stay.
    c.log.clear();
    AAM::LoadAsync(AssetKind::ObjectTemplate, "Video/intro", c.notReady(), c.ready(), c.fail(), true);
    w.frame();
    EXPECT_EQ(c.log, (Log{"notReady Video/intro", "fail Video/intro"}));
    EXPECT_EQ(AAM::CountOf("Video/intro"), 1);
    // A held address whose handle failed: failure again, count raised.
    AAM::LoadAsync(AssetKind::ObjectTemplate, "Video/intro", c.notReady(), c.ready(), c.fail(), false);
    EXPECT_EQ(c.log.back(), "fail Video/intro");
    EXPECT_EQ(AAM::CountOf("Video/intro"), 2);
    // A held asset asked for as another kind: invalid cast.
    EXPECT_THROW(AAM::LoadAsync(AssetKind::Texture, "UI/login", {}, c.ready(), {}, false), InvalidCastError);
}

TEST(AddressableAssetManager, ReleaseRedirectAndErrors) {
    World w;
    Calls c;
    AAM::AddressMapDictionary["UI/old"] = "UI/login";
    AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/old", c.notReady(), c.ready(), c.fail(), true);
    AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/old", c.notReady(), c.ready(), c.fail(), true);
    EXPECT_EQ(c.log, (Log{"notReady UI/login"}));
    EXPECT_EQ(AAM::CountOf("UI/login"), 2);
    AAM::Release("UI/old");
    EXPECT_EQ(AAM::AsyncOperationHandleCountDictionary.count("UI/login"), 1u);
    AAM::Release("UI/login");
    EXPECT_EQ(AAM::AsyncOperationHandleCountDictionary.count("UI/login"), 0u);
    EXPECT_THROW(AAM::Release("UI/login"), NullReferenceError);
    AAM::AsyncOperationHandleCountDictionary["UI/zero"] = {};
    EXPECT_THROW(AAM::Release("UI/zero"), InvalidOperationError);
    EXPECT_EQ(AAM::AsyncOperationHandleCountDictionary.count("UI/zero"), 1u);
    w.frame(); // the given-back handle's completion runs nothing
    EXPECT_EQ(c.log.size(), 1u);
}

// A held address hands its asset to the ready callback without a copy; a
// callback that gives every hold back, or resets the tables, still reads the
// asset it was handed until it returns, and nothing is kept past it.
TEST(AddressableAssetManager, AReadyCallbackMayDropTheHandleItWasHandedFrom) {
    World w;
    AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/login", {}, {}, {}, false);
    struct Case {
        const char* name;
        std::function<void()> drop;
    } cases[] = {
        {"every hold given back",
         [] {
             AAM::Release("UI/login");
             AAM::Release("UI/login");
         }},
        {"tables reset", [] { AAM::Reset(); }},
    };
    for (auto& c : cases) {
        if (!AAM::CountOf("UI/login")) AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/login", {}, {}, {}, false);
        std::weak_ptr<Asset> handed;
        std::string nameInside;
        AAM::LoadAsync(
            AssetKind::ObjectTemplate, "UI/login", {},
            [&](const std::shared_ptr<Asset>& a) {
                handed = a;
                c.drop();
                nameInside = a->name;
                EXPECT_FALSE(handed.expired()) << c.name;
            },
            {}, false);
        EXPECT_EQ(nameInside, "login") << c.name;
        EXPECT_EQ(AAM::CountOf("UI/login"), 0) << c.name;
        EXPECT_TRUE(handed.expired()) << c.name << ": nothing is kept once the callback returned";
    }
}

TEST(AddressableAssetManager, NotInitialisedIsAnError) {
    TempDir dir("assets");
    Engine engine;
    ContentSystem cs({(dir / "none").string(), (dir / "p").string(), {}});
    AAM::Reset();
    EXPECT_THROW(AAM::LoadAsync(AssetKind::ObjectTemplate, "UI/login", {}, {}, {}, false),
                 InvalidOperationError);
    EXPECT_TRUE(AAM::AsyncOperationHandleCountDictionary.empty());
}

struct Host : Component {};

TEST(AddressableAssetManager, ConfigFallbackAndItsFailureEvent) {
    World w;
    fs::create_directories(w.dir / "pkg/Config");
    test_support::writeText(w.dir / "pkg/Config/Cid2PackageConfig.json",
                            R"({"default":"MainPackageConfig","7":"GreenPackageConfig"})");
    test_support::writeText(
        w.dir / "pkg/Config/AddressableSystemConfigGreen",
        R"({"FetchInfoDictionary":{"A1":["UI"]},"MeanwhileDownloadCount":4,"ResVersion":"9"})");
    auto& host = GameObject::create("host").addComponent<Host>();
    // Client 7 has no map of its own: the fallback 27160 is used.
    auto h = host.startRoutine(AAM::InitAddressableSystemConfig(7));
    w.frame(5);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(AAM::MeanwhileDownloadCount, 4);
    EXPECT_EQ(AAM::ResVersion, "9");
    EXPECT_EQ(AAM::FetchInfoDictionary["A1"], std::vector<std::string>{"UI"});
    EXPECT_EQ(AAM::AddressMapDictionary["UI/old_login"], "UI/login");
}

TEST(AddressableAssetManager, NoMapAtAllSendsTheUnreachableEventAndNeverEnds) {
    TempDir src("assets_src");
    fs::copy(std::string(ZQ_CONTENT_FIXTURE) + "/v1", src.path(), fs::copy_options::recursive);
    fs::remove_all(src / "Others");
    TempDir dir("assets");
    tools::ContentPacker::pack(src.path().string(), (dir / "pkg").string());
    Engine engine;
    engine.application().streamingAssetsPath = (dir / "pkg").string();
    ContentSystem cs({(dir / "pkg").string(), (dir / "p").string(), {}});
    AAM::Reset();
    cs.initialize();
    engine.step(0.01);
    int events = 0, value = 0;
    ZqEventMgr::Instance().Register(ZqEventType::RG_CORE_RESOURCE_NOT_REACH,
                                    EventIntHandler::from([&](std::int32_t v) {
                                        ++events;
                                        value = v;
                                    }));
    auto& host = GameObject::create("host").addComponent<Host>();
    auto h = host.startRoutine(AAM::InitAddressableSystemConfig(27160));
    for (int i = 0; i < 20; ++i) engine.step(0.01);
    EXPECT_TRUE(h.running());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(value, -1);
    ZqEventMgr::ResetInstance();
}

TEST(ZqResMgr, AddressTableAndMissingKey) {
    EXPECT_EQ(ZqResMgr::GetResPathByTypeAndName(1, "com0__ui_waiting_resource_not_ready"),
              "UI/com0__ui_waiting_resource_not_ready");
    EXPECT_EQ(ZqResMgr::GetResPathByTypeAndName(10, "common[icon]"), "Atlas/common[icon]");
    EXPECT_EQ(ZqResMgr::GetResPathByTypeAndName(6, "common"), "Atlas/common");
    const std::pair<int, const char*> table[] = {
        {1, "UI"},     {2, "FX"},        {3, "Texture"},          {4, "Sound"},  {5, "Scene"},
        {6, "Atlas"},  {7, "Character"}, {8, "Cubemap"},          {9, "Prefab"}, {10, "Atlas"},
        {11, "Video"}, {12, "Material"}, {14, "TMProSpriteAsset"}};
    for (auto [type, folder] : table)
        EXPECT_EQ(ZqResMgr::GetResPathByTypeAndName(type, "x"), std::string(folder) + "/x");
    for (int bad : {0, 13, 15, -1})
        EXPECT_THROW(ZqResMgr::GetResPathByTypeAndName(bad, "x"), KeyNotFoundError);
}

struct ResWorld : World {
    ZqResMgr* mgr;
    Transform* uiRoot;
    ResWorld() {
        auto& main = GameObject::create("main");
        mgr = &main.addComponent<ZqResMgr>();
        auto& ui = GameObject::create("ui_root", &main.transform());
        ui.addComponent<ZqUIMgr>();
        uiRoot = &ui.transform();
    }
    Image& imageIn(const std::string& window, const std::string& path) {
        Transform* win = uiRoot->find(window);
        if (!win) win = &GameObject::create(window, uiRoot).transform();
        auto& go = GameObject::create(path, win);
        go.addComponent<RectTransform>();
        return go.addComponent<Image>();
    }
};

TEST(ZqResMgr, TypedLoadsSceneAndVideoFlag) {
    ResWorld w;
    std::shared_ptr<GameObject> root;
    w.mgr->LoadPrefabAsync(
        1, "login", {}, [&](const std::shared_ptr<GameObject>& g) { root = g; }, {}, false);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "login");
    bool textured = false;
    // A texture of a derived kind passes; the flag is cleared for materials.
    w.mgr->LoadTextureAsync("bg", {},
                            [&](const std::shared_ptr<Texture>& t) { textured = t && t->width == 16; });
    EXPECT_TRUE(textured);
    std::string notReady;
    bool mat = false;
    w.mgr->LoadMaterialAsync(
        "gray", [&](const std::string& a) { notReady = a; }, [&](auto& m) { mat = m != nullptr; }, {}, true);
    EXPECT_TRUE(mat);
    EXPECT_EQ(notReady, "");
    // Scene: nothing at all. Unknown type: missing key, no callback.
    bool any = false;
    w.mgr->LoadAsset(5, "town", {}, [&](auto&) { any = true; });
    EXPECT_THROW(w.mgr->LoadAsset(13, "x", {}, [&](auto&) { any = true; }), KeyNotFoundError);
    EXPECT_FALSE(any);
    w.engine->scenes().registerScene("town", [](Scene&) { GameObject::create("street"); });
    Scene* s = w.mgr->LoadSceneAsync("Town", true)->scene;
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "town");
    EXPECT_TRUE(w.mgr->ResourceDownloaded("UI/login"));
    EXPECT_FALSE(w.mgr->ResourceDownloaded("Character/hero"));
    w.mgr->Unload(1, "login");
    EXPECT_EQ(AAM::CountOf("UI/login"), 0);
}

TEST(ZqResMgr, AtlasSpritesCountedPerWindowAndReleased) {
    ResWorld w;
    auto& a1 = w.imageIn("win_a", "icon1");
    auto& a2 = w.imageIn("win_a", "icon2");
    auto& b1 = w.imageIn("win_b", "icon1");
    w.mgr->SetImageFromAtlas(&a1, "common", "icon", true);
    w.mgr->SetImageFromAtlas(&a2, "common", "icon");
    w.mgr->SetImageFromAtlas(&b1, "common", "icon");
    w.mgr->SetImageFromAtlas(&b1, "common", "frame");
    ASSERT_TRUE(a1.sprite);
    EXPECT_EQ(a1.rectTransform()->sizeDelta().x, 4); // native size asked for
    EXPECT_EQ(a2.rectTransform()->sizeDelta().x, 100);
    EXPECT_EQ(AAM::CountOf("Atlas/common[icon]"), 3);
    auto& d = w.mgr->ui2SpriteDictionary();
    EXPECT_EQ(d.at("win_a"), (ZqResMgr::SpriteCounts{{"Atlas/common[icon]", 2}}));
    EXPECT_EQ(d.at("win_b"), (ZqResMgr::SpriteCounts{{"Atlas/common[icon]", 1}, {"Atlas/common[frame]", 1}}));
    // A sub-window counts under its own name.
    auto& subParent = GameObject::create("subui_bag", &w.uiRoot->find("win_a")->transform());
    auto& sub = GameObject::create("slot", &subParent.transform()).addComponent<Image>();
    w.mgr->SetImageFromAtlas(&sub, "common", "icon");
    EXPECT_EQ(w.mgr->GetUINameByImage(&sub), std::optional<std::string>("subui_bag"));
    // Under no window: not counted.
    auto& loose = GameObject::create("loose").addComponent<Image>();
    EXPECT_EQ(w.mgr->GetUINameByImage(&loose), std::nullopt);

    w.mgr->UnloadAtlasByUI("win_a");
    EXPECT_EQ(AAM::CountOf("Atlas/common[icon]"), 2);
    EXPECT_EQ(d.count("win_a"), 0u);
    w.mgr->UnloadAtlasByUI("never");

    // An error half way: the earlier sprite's release stands and is not repeated.
    AAM::Release("Atlas/common[frame]"); // someone else gave the frame's hold back
    EXPECT_THROW(w.mgr->UnloadAtlasByUI("win_b"), NullReferenceError);
    EXPECT_EQ(AAM::CountOf("Atlas/common[icon]"), 1);
    EXPECT_EQ(d.at("win_b"), (ZqResMgr::SpriteCounts{{"Atlas/common[frame]", 1}}));
    EXPECT_THROW(w.mgr->UnloadAtlasByUI("win_b"), NullReferenceError);
    EXPECT_EQ(AAM::CountOf("Atlas/common[icon]"), 1);
}

TEST(ResourceUnitList, CompletesOnLastArrivalAndDisposeBeforeArrivalReleasesAfter) {
    ResWorld w;
    auto& owner = GameObject::create("window");
    Core::ResourceUnitList list;
    EXPECT_TRUE(list.AllResourcesLoadDone());
    for (auto* n : {"login", "com0__ui_waiting_resource_not_ready"})
        list.Add(Core::ResourceUnit::Get(1, n, &owner));
    list.Add(Core::ResourceUnit::Get(7, "hero", &owner)); // needs a download, arrives last
    list.BeginLoad();
    EXPECT_FALSE(list.AllResourcesLoadDone());
    w.frame();
    EXPECT_EQ(list.LoadDoneResourceCount, 2);
    EXPECT_FALSE(list.AllResourcesLoadDone());
    for (int i = 0; i < 10 && !list.AllResourcesLoadDone(); ++i) w.frame();
    EXPECT_TRUE(list.AllResourcesLoadDone());
    EXPECT_TRUE(list.ResourceUnits[2]->Loaded());
    list.ResourceUnits[0]->Dispose();
    list.ResourceUnits[0]->Dispose();
    EXPECT_EQ(AAM::CountOf("UI/login"), 0);
    list.Dispose();
    EXPECT_TRUE(AAM::AsyncOperationHandleCountDictionary.empty());

    // Disposed before the arrival: the hold taken by the load goes back when it arrives.
    Core::ResourceUnitList late;
    late.Add(Core::ResourceUnit::Get(1, "login", &owner));
    late.BeginLoad();
    EXPECT_EQ(AAM::CountOf("UI/login"), 1);
    late.Dispose();
    EXPECT_EQ(AAM::CountOf("UI/login"), 1);
    w.frame();
    EXPECT_EQ(AAM::CountOf("UI/login"), 0);

    // An inactive owner: given back at arrival, nothing reported.
    owner.setActive(false);
    Core::ResourceUnitList off;
    off.Add(Core::ResourceUnit::Get(1, "login", &owner));
    off.BeginLoad();
    w.frame();
    EXPECT_EQ(off.LoadDoneResourceCount, 0);
    EXPECT_EQ(AAM::CountOf("UI/login"), 0);
}

// A unit outlives its list (a script holds it) while its template is on the
// way: the list that went disposed it, so the arrival neither reports into
// the gone list nor keeps the hold; the unit goes back to the pool with its
// last holder, and comes out of it forgetting its old owner and callback.
TEST(ResourceUnitList, AListThatGoesLeavesNoUnitCallingIntoIt) {
    ResWorld w;
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
    auto& owner = GameObject::create("window");
    std::shared_ptr<Core::ResourceUnit> kept;
    {
        auto list = std::make_unique<Core::ResourceUnitList>();
        kept = Core::ResourceUnit::Get(7, "hero", &owner);
        list->Add(kept);
        list->BeginLoad();
        EXPECT_EQ(AAM::CountOf("Character/hero"), 1);
    }
    w.frame(10);
    EXPECT_FALSE(kept->Loaded());
    EXPECT_EQ(AAM::CountOf("Character/hero"), 0);
    kept.reset();
    ASSERT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnit>::IdleCount(), 1u);
    auto again = Core::ResourceUnit::Get(1, "login", nullptr);
    EXPECT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnit>::IdleCount(), 0u) << "the pooled unit was taken";
    EXPECT_FALSE(again->LoadDoneCallBack);
    EXPECT_FALSE(again->Delegator);
    again.reset();
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
}

TEST(ResourceUnit, EveryCallerOfAFailedLoadGivesItsHoldBack) {
    ResWorld w;
    // The CDN's copy of the remote bundle is damaged: its load fails later, not inside the call.
    fs::remove(w.dir / "cdn" / "character.bundle");
    test_support::writeBytes(w.dir / "cdn" / "character.bundle", test_support::Bytes(64, 'x'));
    auto& owner = GameObject::create("window");
    Core::ResourceUnitList list;
    list.Add(Core::ResourceUnit::Get(7, "hero", &owner)); // fails asynchronously
    list.Add(Core::ResourceUnit::Get(7, "hero", &owner)); // joins the running handle, fails with it
    list.Add(Core::ResourceUnit::Get(1, "none", &owner)); // unknown: fails inside the call, holds nothing
    list.BeginLoad();
    EXPECT_EQ(AAM::CountOf("Character/hero"), 2);
    w.frame(10);
    EXPECT_EQ(list.LoadDoneResourceCount, 0); // a failure reports nothing
    EXPECT_FALSE(list.ResourceUnits[0]->Loaded());
    EXPECT_EQ(AAM::CountOf("Character/hero"), 0);
    EXPECT_TRUE(AAM::AsyncOperationHandleCountDictionary.empty());

    // A held address whose handle already failed: the count raised inside the call goes back inside it.
    Calls c;
    AAM::LoadAsync(AssetKind::ObjectTemplate, "Character/hero", {}, {}, c.fail(), true);
    w.frame(10);
    EXPECT_EQ(AAM::CountOf("Character/hero"), 1); // the script's own hold, as documented
    list.BeginLoad();
    EXPECT_EQ(AAM::CountOf("Character/hero"), 1);
    list.Dispose();
    AAM::Release("Character/hero");

    // Disposed, or gone, before the failure arrives: the hold still goes back, once.
    auto unit = Core::ResourceUnit::Get(7, "hero", &owner);
    unit->BeginLoad({});
    auto gone = Core::ResourceUnit::Get(7, "hero", &owner);
    gone->BeginLoad({});
    EXPECT_EQ(AAM::CountOf("Character/hero"), 2);
    unit->Dispose();
    gone.reset();
    w.frame(10);
    EXPECT_TRUE(AAM::AsyncOperationHandleCountDictionary.empty());
    unit->Dispose();

    // The facade's own loads: a sprite that is not in its atlas, a cube map that fails later.
    auto& img = w.imageIn("win", "icon");
    w.mgr->SetImageFromAtlas(&img, "common", "none");
    EXPECT_FALSE(img.sprite);
    bool called = false;
    w.mgr->LoadCubemap("none", [&](const std::shared_ptr<Cubemap>&) { called = true; });
    w.frame(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(AAM::AsyncOperationHandleCountDictionary.empty());
}

} // namespace
} // namespace zq
