/*
 * Runs the older loading path end to end on bundles packed into a temporary package. The manager
 * opens a bundle at the offset its table gives; the loader and the scene loading build on that and
 * keep results in a counted cache, while asynchronous requests wait in a queue that the engine's
 * frames move on. Two orders matter: the offset table has to be assigned before bundles are opened
 * with the default flag, and a queued request needs a frame before its callback runs.
 */
#include "core/json/fast_json.h"
#include "platform/base/log.h"
#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_manifest.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/texture_2d.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_async_operation_mgr.h"
#include "resources/assets/zq_res_cache_mgr.h"
#include "resources/assets/zq_res_loader.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;
using ZqFw::ZqResCacheType;

const std::string kLegacy = std::string(ZQ_CONTENT_FIXTURE) + "/legacy";

// A package whose "AssetBundle/" holds the packed legacy tree, and the facade
// over it with the offset table built from the main bundle.
struct LegacyWorld {
    // The directory and the engine come before the manager pointer and outlive what the tests do
    // with it; the pointer itself owns nothing, as the component belongs to the "main" object.
    test_support::TempDir dir{"legacy_path"};
    Engine engine;
    ZqResMgr* mgr = nullptr;
    std::vector<tools::LegacyBundle> bundles;
    // Passing false leaves the offset table unassigned, for the test that looks at the state
    // before it exists.
    explicit LegacyWorld(bool offsets = true) {
        // The folders are set before packing and before the manager is created, so nothing it does
        // at creation can see the default paths.
        engine.application().streamingAssetsPath = (dir / "pkg").string();
        engine.application().persistentDataPath = (dir / "persistent").string();
        engine.application().dataPath = (dir / "data").string();
        fs::create_directories(dir / "data");
        // The packer reports each bundle's name and offset, which gives the tests a second source
        // to compare the manager's table with.
        bundles = tools::ContentPacker::packLegacy(kLegacy, (dir / "pkg" / "AssetBundle").string());
        mgr = &GameObject::create("main").addComponent<ZqResMgr>();
        // Reads the main bundle, so it can only follow the packing.
        if (offsets) mgr->dicABOffset = mgr->LoadABOffsetFromMain();
    }
    // Game time moves only here or by stepping the engine directly; without a step, queued work
    // stays pending.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
};

json::Hash128 hashOf(const std::string& text) { return json::ParseHash128(text); }

TEST(LegacyPath, OffsetsFromHashes) {
    // The expected values equal the sum of sixteen hex digits: 16 × 15 = 240 here, and 0 + 1 + … +
    // 15 = 120 for the mixed hash. An all-zero hash gives offset 0, so zero is a legal result and
    // no sign of a missing entry.
    EXPECT_EQ(ZqResMgr::GenerateAssetBundleOffset(hashOf(std::string(32, 'f'))), 240);
    EXPECT_EQ(ZqResMgr::GenerateAssetBundleOffset(hashOf(std::string(32, '0'))), 0);
    EXPECT_EQ(ZqResMgr::GenerateAssetBundleOffset(hashOf("0123456789abcdef0123456789abcdef")), 120);
}

TEST(LegacyPath, TheOffsetTableComesFromTheManifestAndTheFlagNeedsIt) {
    LegacyWorld early(false);
    LogCapture log;
    // Before anyone builds the table, the flag finds no bundle.
    EXPECT_FALSE(early.mgr->GetAssetBundle("ui/login.ab"));
    EXPECT_TRUE(log.contains("GetAssetBundle: no offset table for ui/login.ab"));
    // Without the offset, the filler bytes are read as the bundle.
    std::uint64_t loginOffset = 0;
    for (const auto& b : early.bundles)
        if (b.name == "ui/login.ab") loginOffset = b.offset;
    // With an offset of 0 the bundle would open without the table as well, and the next check
    // would prove nothing.
    ASSERT_GT(loginOffset, 0u);
    EXPECT_FALSE(early.mgr->GetAssetBundle("ui/login.ab", false));
    // Building the table works while none is assigned yet, so the main bundle itself does not
    // depend on it.
    auto table = early.mgr->LoadABOffsetFromMain();
    for (const auto& b : early.bundles)
        EXPECT_EQ(table.at(b.name), static_cast<std::int16_t>(b.offset)) << b.name;
    // LoadABOffsetFromMain() only returns the table; lookups use it once it is stored here.
    early.mgr->dicABOffset = table;
    auto login = early.mgr->GetAssetBundle("ui/login.ab");
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->Contains("login.prefab"));
    // A name the table does not list.
    EXPECT_FALSE(early.mgr->GetAssetBundle("ui/other.ab"));
    // Names are relative to the bundle folder.
    EXPECT_THROW(early.mgr->GetAssetBundle("../pkg/AssetBundle/ui/login.ab"), std::invalid_argument);
    // The name check also applies with the offset flag off. An unknown name yields an empty
    // result, whereas a name that leads out of the bundle folder throws.
    EXPECT_THROW(early.mgr->GetAssetBundle("/etc/passwd", false), std::invalid_argument);
}

TEST(LegacyPath, ThePersistentCopyIsOpenedFirst) {
    LegacyWorld w;
    const fs::path own = fs::path(ZqResMgr::persistentPath) / "AssetBundle" / "ui" / "login.ab";
    // copy_file does not create missing folders, so the parent has to exist first.
    fs::create_directories(own.parent_path());
    // The updated copy is the panel's bundle under the login's name.
    fs::copy_file(w.dir / "pkg" / "AssetBundle" / "prefab" / "panel.ab", own);
    // The copied file carries the filler of "prefab/panel.ab", so the entry for "ui/login.ab" must
    // take that bundle's offset; with the old one, reading would start at the wrong byte if the
    // two differ.
    w.mgr->dicABOffset->at("ui/login.ab") = w.mgr->dicABOffset->at("prefab/panel.ab");
    auto b = w.mgr->GetAssetBundle("ui/login.ab");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Contains("panel.prefab"));
    // The content shows which file was read, and the path shows that it was opened from the
    // persistent folder.
    EXPECT_EQ(b->path(), own.string());
    // Only in the package.
    auto texture = w.mgr->GetAssetBundle("texture/bg.ab");
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->path().find("/pkg/AssetBundle/texture/bg.ab"), std::string::npos);
}

TEST(LegacyPath, ManifestTablesPerType) {
    LegacyWorld w;
    LogCapture log;
    auto scenes = w.mgr->LoadABConfigFromMain(static_cast<std::int32_t>(ZqFw::ZqResType::Scene));
    ASSERT_TRUE(scenes);
    ASSERT_EQ(scenes->size(), 1u);
    // The folder and its "/" go; "deps/" stays a dependency.
    EXPECT_EQ(scenes->at("town.ab"), std::vector<std::string>{"deps/common.ab"});
    // The log keeps the full bundle name, while the table key has lost its "scene/".
    EXPECT_TRUE(log.contains(" allAssets ------------------: scene/town.ab"));
    auto ui = w.mgr->LoadABConfigFromMain(static_cast<std::int32_t>(ZqFw::ZqResType::UI));
    ASSERT_TRUE(ui);
    // The shader bundle is left out of the dependencies.
    EXPECT_EQ(ui->at("login.ab"), std::vector<std::string>{"deps/common.ab"});

    // A name joins a type only with "/" after its prefix; a repeated key keeps the first.
    const std::string h(32, '1');
    std::string error;
    auto m =
        content::AssetBundleManifest::Parse(R"({"bundles": [{"name": "uiextra/x.ab", "hash": ")" + h + R"("},
                        {"name": "ui/x.ab", "hash": ")" +
                                                h + R"(", "dependencies": ["deps/a.ab"]},
                        {"name": "ui/y/x.ab", "hash": ")" +
                                                h + R"("},
                        {"name": "deps/ui/z.ab", "hash": ")" +
                                                h + R"("}]})",
                                            error);
    ASSERT_TRUE(m) << error;
    auto t = ZqResMgr::DeserializeManifestDependencies(static_cast<std::int32_t>(ZqFw::ZqResType::UI), *m);
    // Two of the four bundles remain: "uiextra/x.ab" has no "/" after "ui", and "deps/ui/z.ab" has
    // the folder in the wrong place, since it must start the name.
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("x.ab"), std::vector<std::string>{"deps/a.ab"});
    // Only the leading "ui/" is cut, so deeper folders stay in the key and keep it apart from
    // "x.ab".
    EXPECT_TRUE(t.count("y/x.ab"));
    // At creation every type has an empty table, so scenes go to the engine by name.
    EXPECT_TRUE(w.mgr->dicABDeps.at(5).empty());
    // One table for each of the 13 types exists from the start, so at() on a known type does not
    // throw even before a manifest is read.
    EXPECT_EQ(w.mgr->dicABDeps.size(), 13u);
}

TEST(LegacyPath, TwoAsyncResourceLoadsShareOneRequestAndCallInOrder) {
    LegacyWorld w;
    test_support::writeText(w.dir / "pkg" / "Resources" / "Legacy" / "note.txt", "hello");
    auto& queue = w.mgr->asyncOptMgr();
    std::vector<std::string> calls;
    // Builds a callback that notes who was called, the asset's name, the caller's value and the
    // name it asked by, joined with ":". The shared list also records the order of the calls.
    auto cb = [&calls](const char* who) {
        return [&calls, who](const std::shared_ptr<Asset>& a, const Value& p, const std::string& name) {
            calls.push_back(std::string(who) + ":" + (a ? a->name : "null") + ":" + p.toString() + ":" +
                            name);
        };
    };
    // The two requests differ in name but share the path, and the path is what identifies a load.
    auto first = queue.AddResAsync("note", "Legacy/note", true, cb("a"), Value(1));
    auto second = queue.AddResAsync("note2", "Legacy/note", true, cb("b"), Value(2));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(queue.isAsyncLoading("Legacy/note"));
    w.frame();
    // One load serves both callers, yet each gets its own value and name back: "a:note:1:note" and
    // then "b:note:2:note2".
    EXPECT_EQ(calls, (std::vector<std::string>{"a:note:1:note", "b:note:2:note2"}));
    EXPECT_FALSE(queue.isAsyncLoading("Legacy/note"));
    // The cache key is the path, not the name given by the caller. The entry exists because the
    // third argument is true; the last test passes false and finds none.
    ASSERT_TRUE(w.mgr->cacheMgr().Find("Legacy/note"));
    EXPECT_EQ(w.mgr->cacheMgr().Find("Legacy/note")->type, ZqResCacheType::Res);
    // A path with nothing behind it: no callback, no cache entry.
    calls.clear();
    queue.AddResAsync("none", "Legacy/none", true, cb("c"), Value());
    w.frame(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(w.mgr->cacheMgr().Find("Legacy/none"));
    // A failed request must leave the queue as well, even though its caller hears nothing; a
    // caller that waits for the callback alone would wait forever.
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(LegacyPath, CacheHoldsAndDeadTimes) {
    LegacyWorld w;
    auto& cache = w.mgr->cacheMgr();
    auto bundle = w.mgr->GetAssetBundle("atlas/common.ab");
    ASSERT_TRUE(bundle);
    auto atlas = bundle->LoadAsset("common.spriteatlas");
    // The same atlas object goes in under three types, so the differences seen later come from the
    // type and the bundle, not from the asset.
    cache.CreateCache("atlas/common", atlas, ZqResCacheType::Atlas, nullptr);
    cache.CreateCache("ab/common", atlas, ZqResCacheType::AB, bundle);
    cache.CreateCache("res/x", atlas, ZqResCacheType::Res, nullptr);
    // A bundle entry starts with one hold for its creator, an atlas entry with none.
    EXPECT_EQ(cache.GetCacheRefCount("ab/common"), 1);
    EXPECT_EQ(cache.GetCacheRefCount("atlas/common"), 0);
    ASSERT_TRUE(cache.UseResCache("ab/common"));
    EXPECT_EQ(cache.GetCacheRefCount("ab/common"), 2);
    // Two releases match the two holds, 2 → 1 → 0. The entry is not removed at once by reaching
    // zero; its dead time has to pass first.
    cache.DestroyCache("ab/common", false);
    cache.DestroyCache("ab/common", false);
    // 90 s and a little of game time.
    for (int i = 0; i < 92; ++i) w.engine.step(1.0);
    // The atlas entry stays without its object; the others went, the bundle with its objects.
    ASSERT_TRUE(cache.Find("atlas/common"));
    // Callers that find an atlas entry must still check its object, since the entry outlives it.
    EXPECT_FALSE(cache.Find("atlas/common")->obj);
    EXPECT_FALSE(cache.Find("ab/common"));
    EXPECT_FALSE(cache.Find("res/x"));
    // The local pointer keeps the bundle alive after its cache entry is gone, which is why it can
    // still be asked here.
    EXPECT_TRUE(bundle->unloadedWithObjects());
}

TEST(LegacyPath, AsyncBundleLoadsTryTheNextNameAndCacheWhatTheyLoad) {
    LegacyWorld w;
    auto& loader = w.mgr->loader();
    std::shared_ptr<Asset> got;
    // Type 3 and "photo" lead to "texture/photo.ab". The asset inside is looked up under one file
    // ending after another until one is present.
    auto op = loader.LoadABAsync(
        3, "photo", {}, true,
        [&got](const std::shared_ptr<Asset>& a, const Value&, const std::string&) { got = a; }, Value());
    ASSERT_TRUE(op) << "\"photo.png\" is missing, \"photo.jpg\" is there";
    w.frame();
    // The cast gives null both for a missing asset and for one of another type, so this checks
    // that the callback ran and what it got.
    ASSERT_TRUE(std::dynamic_pointer_cast<Texture2D>(got));
    const auto* entry = w.mgr->cacheMgr().Find("texture/photo.ab");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, ZqResCacheType::AB);
    // The cache holds the very object the callback received, not a second load of it.
    EXPECT_EQ(entry->obj, got);
    // Cached now: the callback runs inside the call.
    std::shared_ptr<Asset> again;
    // A null operation has two meanings: the asset was cached and the callback has already run, as
    // here, or there is no bundle, as below. Callers cannot take null alone as a failure, and must
    // be ready for the callback before the call returns.
    EXPECT_FALSE(loader.LoadABAsync(
        3, "photo", {}, true,
        [&again](const std::shared_ptr<Asset>& a, const Value&, const std::string&) { again = a; }, Value()));
    EXPECT_TRUE(again);
    // No bundle: no operation, nothing cached.
    EXPECT_FALSE(loader.LoadABAsync(3, "nothing", {}, true, nullptr, Value()));
    EXPECT_FALSE(w.mgr->cacheMgr().Find("texture/nothing.ab"));
}

TEST(LegacyPath, SyncBundleLoadsWithDependencies) {
    LegacyWorld w;
    auto& loader = w.mgr->loader();
    // The dependency list uses full bundle names, while the asset itself is given by type and
    // short name.
    auto login = loader.LoadABSync(1, "login", {"deps/common.ab"}, true, ZqResCacheType::AB);
    ASSERT_TRUE(std::dynamic_pointer_cast<ObjectTemplate>(login));
    ASSERT_TRUE(w.mgr->cacheMgr().Find("deps/common.ab"));
    // The dependency gets a cache entry of its own that holds its bundle, so it stays loaded
    // alongside the bundle that needs it.
    EXPECT_TRUE(w.mgr->cacheMgr().Find("deps/common.ab")->bundle);
    EXPECT_EQ(loader.LoadABSync(1, "login", {}, true, ZqResCacheType::AB), login);
    // One hold comes from the first load and one from the repeated call, so each successful cached
    // load needs its own release.
    EXPECT_EQ(w.mgr->cacheMgr().GetCacheRefCount("ui/login.ab"), 2);
    // Sounds try ".mp3" first, then ".wav".
    EXPECT_TRUE(loader.LoadABSync(4, "click", {}, false, ZqResCacheType::AB));
    // The fourth argument was false, so the sound is handed out without leaving an entry.
    EXPECT_FALSE(w.mgr->cacheMgr().Find("sound/click.ab"));
    EXPECT_FALSE(loader.LoadABSync(1, "missing", {}, true, ZqResCacheType::AB));
    // Just "ui/login.ab" and "deps/common.ab" remain; the uncached sound and the missing bundle
    // added nothing.
    EXPECT_EQ(w.mgr->cacheMgr().Count(), 2u);
}

TEST(LegacyPath, ScenesFromTheirBundleOnceTheTableKnowsThem) {
    LegacyWorld w;
    // The engine's own load by the lower-cased name.
    w.engine.scenes().registerScene("field", [](Scene&) { GameObject::create("grass"); });
    auto field = w.mgr->LoadSceneAsync("Field", true);
    // No frame has been stepped, so this load finishes inside the call.
    ASSERT_TRUE(field->isDone());
    ASSERT_TRUE(field->scene);
    EXPECT_EQ(field->scene->name(), "field");
    auto missing = w.mgr->LoadSceneAsync("Town", true);
    // A failed scene load still returns an operation; the empty scene is the sign of failure, so
    // callers check that and not the pointer.
    EXPECT_FALSE(missing->scene);
    // With the scene table filled, "town" comes from "scene/town.ab".
    w.mgr->dicABDeps[5] = *w.mgr->LoadABConfigFromMain(5);
    // The same call as before now succeeds, because "town.ab" is a key in the table for type 5.
    // The table alone decides between the engine's own scenes and a bundle.
    auto town = w.mgr->LoadSceneAsync("Town", true);
    ASSERT_TRUE(town->scene);
    EXPECT_EQ(town->scene->name(), "town");
    EXPECT_EQ(town->scene->rootCount(), 2u);
    ASSERT_TRUE(w.mgr->cacheMgr().Find("scene/town.ab"));
    // Loading the scene also brought in the dependency its table entry lists, so both bundles are
    // cached.
    EXPECT_TRUE(w.mgr->cacheMgr().Find("deps/common.ab"));
}

TEST(LegacyPath, TheFrameStepsRunOnTheFacade) {
    LegacyWorld w;
    test_support::writeText(w.dir / "pkg" / "Resources" / "Legacy" / "a.txt", "a");
    bool called = false;
    // Goes in through the loader, and the test never touches the queue itself.
    w.mgr->loader().LoadResAsync(
        "a", "Legacy/a", false,
        [&called](const std::shared_ptr<Asset>&, const Value&, const std::string&) { called = true; },
        Value());
    // The facade's own update runs the queue.
    w.frame();
    EXPECT_TRUE(called);
    // The third argument was false, so the callback gets the asset but the cache keeps nothing.
    EXPECT_FALSE(w.mgr->cacheMgr().Find("Legacy/a"));
}

} // namespace
} // namespace zq
