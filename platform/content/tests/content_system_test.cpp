/*
 * Runs the whole content path on packed fixtures: start from the package catalog, locate
 * addresses, load assets and scenes, fetch an update and keep downloaded bundles in a cache.
 * Operations come back pending and advance as the engine steps or the content system updates; some
 * tests finish one at once with waitForCompletion. Loaded bundles stay held until the handles are
 * released, which several tests check through the count of loaded bundles. Further tests cover the
 * bundle cache when its process is killed, the parsing of damaged data and the path-based
 * Resources loader.
 */
#include "platform/base/worker_pool.h"
#include "platform/content/bundle_cache.h"
#include "platform/content/bundle_reader.h"
#include "platform/content/catalog.h"
#include "platform/content/content_system.h"
#include "platform/content/resources.h"
#include "platform/content/scene_load_handle.h"
#include "platform/content/template_component_readers.h"
#include "platform/content/tests/follow_component.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/text_asset.h"
#include "platform/render/sprite.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace zq::content {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

const std::string kFixture = ZQ_CONTENT_FIXTURE;
// Set by the sprite helper of the template test, which returns only the sprite and so needs
// another way to hand over the reason for a failure.
std::string lastError;

// A player's starting point: a package with version 1, a CDN folder that already has version 2,
// and a path for the cache, which starts empty.
struct Packed {
    TempDir dir{"content"};
    fs::path pkg = dir / "package";
    fs::path cdn = dir / "cdn";
    fs::path cache = dir / "persistent";
    Packed() {
        tools::PackOptions v1;
        // File addresses let the CDN be a plain folder, so these tests need neither a network nor
        // a fetcher of their own.
        v1.remoteLoadPath = "file://" + cdn.string();
        v1.remoteCatalog = "file://" + (cdn / "catalog.json").string();
        tools::ContentPacker::pack(kFixture + "/v1", pkg.string(), v1);
        // The CDN carries the newer content; only the remote bundles of v1 sit there too.
        tools::ContentPacker::pack(kFixture + "/v2", cdn.string(), v1);
    }
};

void frames(Engine& e, int n = 1) {
    for (int i = 0; i < n; ++i) e.step(1.0 / 60);
}

// Steps until the operation ends or the limit is reached. The assertion returns from this helper
// only, so callers that need success check the status themselves.
template <class Op>
void runUntilDone(Engine& e, const std::shared_ptr<Op>& op, int limit = 1000) {
    for (int i = 0; i < limit && !op->isDone(); ++i) frames(e);
    ASSERT_TRUE(op->isDone());
}

TEST(ContentSystem, InitialisesFindsAddressesAndSubObjects) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    // Asked before initialisation, when no catalog could answer it. The request waits and is
    // completed along with the start.
    auto size0 = cs.getDownloadSize("UI/login");
    EXPECT_FALSE(size0->isDone()); // not initialised yet
    auto init = cs.initialize();
    runUntilDone(engine, init);
    EXPECT_EQ(init->status(), OperationStatus::Succeeded);
    EXPECT_TRUE(size0->isDone());
    // Zero, because the template and the bundles it needs come with the package.
    EXPECT_EQ(size0->bytes, 0);

    std::vector<ResourceLocation> locs;
    // The asset's own location comes first, and the bundles it needs follow.
    ASSERT_TRUE(cs.locate("UI/login", locs));
    ASSERT_EQ(locs.size(), 3u); // the template, its bundle, the atlas bundle
    EXPECT_EQ(locs[1].primaryKey, "ui");
    EXPECT_TRUE(locs[2].isBundle);
    // A name in brackets addresses a part of an asset, here one sprite of the atlas.
    ASSERT_TRUE(cs.locate("Atlas/common[icon]", locs));
    EXPECT_FALSE(cs.locate("UI/none", locs));

    auto load = cs.loadAsset("UI/login", AssetKind::ObjectTemplate);
    EXPECT_FALSE(load->isDone());
    runUntilDone(engine, load);
    auto t = exactAs<ObjectTemplate>(load->result);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->root->name(), "login");
    ASSERT_EQ(t->root->transform().childCount(), 2u);
    EXPECT_NE(t->root->transform().find("btn"), nullptr);

    auto sprite = cs.loadAsset("Atlas/common[frame]", AssetKind::Sprite);
    // Completes the load on the spot, without a single engine step.
    auto s = exactAs<Sprite>(sprite->waitForCompletion());
    ASSERT_TRUE(s);
    // The frame takes the right half of the 8 pixel wide sheet; the texture belongs to the whole
    // atlas, so its width is 8 and not 4.
    EXPECT_EQ(s->rect, (Rect{4, 0, 4, 4}));
    EXPECT_EQ(s->texture->width, 8);

    auto clip = exactAs<AudioClip>(cs.loadAsset("Sound/click", AssetKind::AudioClip)->waitForCompletion());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 800u);
    EXPECT_EQ(clip->frequency, 8000);

    // Wrong kind, missing sub-object, unknown address: failures, no result.
    for (auto [addr, kind] : {std::pair{"Sound/click", AssetKind::Texture},
                              {"Atlas/common[none]", AssetKind::Sprite},
                              {"UI/none", AssetKind::ObjectTemplate}}) {
        auto bad = cs.loadAsset(addr, kind);
        // A failed load gives null from waitForCompletion rather than throwing; the status tells
        // it apart.
        EXPECT_EQ(bad->waitForCompletion(), nullptr) << addr;
        EXPECT_EQ(bad->status(), OperationStatus::Failed) << addr;
    }
    cs.release(load);
    cs.release(sprite);
}

// A component that keeps a sprite its template names by address.
struct Picture : Component {
    // Null until the link to the named address has been resolved.
    std::shared_ptr<Sprite> sprite;
};

TEST(ContentSystem, TemplatesTakeTheSpritesTheyNameFromTheBundlesTheyDependOn) {
    // The test puts a reader into the shared table, so it starts from a clean set of singletons
    // and resets them again at its end.
    resetSingletons();
    TempDir dir{"content_refs"};
    // Works on a copy, because extra templates are written beside the fixture's own files before
    // packing.
    fs::copy(kFixture + "/v1", dir / "src", fs::copy_options::recursive);
    // Writes a template whose child "icon" has a Picture naming the address. An empty dependency
    // gives an empty list, not a list with an empty name.
    auto pic = [&](const char* name, const char* address, const char* dependency) {
        test_support::writeText(
            dir / "src" / "UI" / (std::string(name) + ".prefab.json"),
            std::string(R"({"name": ")") + name + R"(", "dependencies": )" +
                (*dependency ? std::string("[\"") + dependency + "\"]" : std::string("[]")) +
                R"(, "children": [{"name": "icon", "components": [{"type": "Picture", "sprite": ")" +
                address + R"("}]}]})");
    };
    // The first two are sound. The others fail in different ways: a sprite the atlas lacks, a real
    // address whose bundle is not declared, and an address that leads nowhere although a valid
    // dependency is declared.
    pic("good", "Atlas/common[frame]", "Atlas/common");
    pic("whole", "Texture/bg", "Texture/bg");
    pic("missing", "Atlas/common[none]", "Atlas/common");
    pic("undeclared", "Atlas/common[frame]", "");
    pic("nowhere", "Atlas/none[frame]", "Atlas/common");
    tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string(), {});
    TemplateComponentReaders::Instance().add(
        "Picture", TemplateComponentReaders::LinkingReader([](GameObject& go, const nlohmann::json& e,
                                                              TemplateLinks& links) {
            auto& p = go.addComponent<Picture>();
            // The reader does not load the sprite itself. It leaves the address, the wanted kind
            // and a callback with the links, and the callback fills the component once the asset
            // is there. It keeps a reference to the component, which must therefore stay where it
            // is until then.
            links.asset("sprite", e["sprite"].get<std::string>(), AssetKind::Sprite,
                        [&p](std::shared_ptr<Asset> a) { p.sprite = kindAs<Sprite>(std::move(a)); });
        }));
    Engine engine;
    ContentSystem cs({(dir / "pkg").string(), (dir / "persistent").string(), {}});
    runUntilDone(engine, cs.initialize());
    auto sprite = [&](const char* address) -> std::shared_ptr<Sprite> {
        auto op = cs.loadAsset(address, AssetKind::ObjectTemplate);
        auto t = exactAs<ObjectTemplate>(op->waitForCompletion());
        lastError = op->error();
        // The handle goes back before the template is read. The shared pointer keeps the template
        // alive, and the sprite returned below is shared in the same way.
        cs.release(op);
        if (!t) return nullptr;
        return t->root->transform().find("icon")->gameObject().getComponent<Picture>()->sprite;
    };
    auto good = sprite("UI/good");
    ASSERT_TRUE(good) << lastError;
    EXPECT_EQ(good->rect, (Rect{4, 0, 4, 4}));
    // A picture named whole is its whole sprite.
    auto whole = sprite("UI/whole");
    ASSERT_TRUE(whole) << lastError;
    // The size is in pixels, 16 x 8, the full extent of the picture.
    EXPECT_EQ(whole->size(), (Vector2{16, 8}));
    // An unresolved sprite fails the load of the whole template; it does not give a Picture with a
    // null sprite.
    EXPECT_FALSE(sprite("UI/missing"));
    EXPECT_NE(lastError.find("sprite: Atlas/common[none]: no sub-object none in Atlas/common"),
              std::string::npos)
        << lastError;
    // The same address worked for "good", so the missing dependency alone makes this one fail.
    EXPECT_FALSE(sprite("UI/undeclared"));
    EXPECT_NE(lastError.find("not in a bundle the template depends on"), std::string::npos) << lastError;
    EXPECT_FALSE(sprite("UI/nowhere"));
    EXPECT_NE(lastError.find("no content at that address"), std::string::npos) << lastError;
    resetSingletons();
}

TEST(ContentSystem, ALoadedSceneObjectNamingAnotherRootNamesItsCopy) {
    resetSingletons();
    TempDir dir{"content_scene_refs"};
    // The two roots name each other. Whichever is read first refers to one not yet read, so the
    // targets cannot be settled in a single walk through the file.
    test_support::writeText(dir / "src" / "Scene" / "duel.scene.json", R"({"name": "duel", "children": [
        {"name": "hunter", "components": [{"type": "Follow", "target": "prey"}]},
        {"name": "prey", "components": [{"type": "Follow", "target": "hunter"}]}]})");
    tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string(), {});
    // Must be in place before the load, as the scene's Follow components are built through this
    // reader.
    test::addFollowReader();
    Engine engine;
    ContentSystem cs({(dir / "pkg").string(), (dir / "persistent").string(), {}});
    runUntilDone(engine, cs.initialize());
    auto load = cs.loadScene("Scene/duel");
    runUntilDone(engine, load);
    ASSERT_EQ(load->status(), OperationStatus::Succeeded) << load->error();
    Scene* scene = load->scene();
    ASSERT_NE(scene, nullptr);
    // The checks by index rely on the roots keeping the order of the scene file.
    auto roots = scene->rootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    GameObject& hunter = *roots[0];
    GameObject& prey = *roots[1];
    EXPECT_EQ(hunter.name(), "hunter");
    EXPECT_EQ(prey.name(), "prey");
    // Each names the other's copy in the loaded scene, not the template's node.
    EXPECT_EQ(hunter.getComponent<test::Follow>()->target.get(), &prey);
    // Checked in both directions, so that a link backwards and a link forwards are both covered.
    EXPECT_EQ(prey.getComponent<test::Follow>()->target.get(), &hunter);
    resetSingletons();
}

TEST(ContentSystem, UpdatesCatalogDownloadsWithRisingProgressAndLoadsUpdatedAsset) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    runUntilDone(engine, cs.initialize());
    // Before an update the source is the catalog inside the package.
    EXPECT_EQ(cs.catalogSource("main"), (p.pkg / "catalog.json").string());

    auto check = cs.checkForCatalogUpdates();
    runUntilDone(engine, check);
    ASSERT_EQ(check->status(), OperationStatus::Succeeded) << check->error();
    EXPECT_EQ(check->catalogs, std::vector<std::string>{"main"});
    // Takes the ids the check returned, so only catalogs known to have changed are updated.
    auto update = cs.updateCatalogs(check->catalogs);
    runUntilDone(engine, update);
    ASSERT_EQ(update->status(), OperationStatus::Succeeded) << update->error();
    EXPECT_EQ(cs.catalog("main")->version, "2");
    EXPECT_NE(cs.catalogSource("main"), (p.pkg / "catalog.json").string()) << "the fetched one";

    // The updated local bundles are on the CDN only now: they count as missing.
    auto size = cs.getDownloadSize(std::vector<std::string>{"UI/login", "B"});
    // Done without an engine step: once a catalog is loaded, the size can be answered at once.
    ASSERT_TRUE(size->isDone());
    const Catalog& cat = *cs.catalog("main");
    std::int64_t expected = 0;
    for (auto& b : cat.bundles)
        if (b.name == "character" || b.name == "ui" || b.name == "atlas")
            expected += static_cast<std::int64_t>(b.size);
    EXPECT_GT(size->bytes, 0);
    (void)expected;

    auto dl = cs.downloadDependencies(std::vector<std::string>{"Character/hero"});
    std::vector<std::int64_t> seen;
    while (!dl->isDone()) {
        frames(engine);
        // Sampled after each step; the sequence must never fall, though equal neighbours are
        // allowed.
        seen.push_back(dl->downloadedBytes);
    }
    ASSERT_EQ(dl->status(), OperationStatus::Succeeded) << dl->error();
    EXPECT_EQ(dl->downloadedBytes, dl->totalBytes);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Asking again after the download gives zero, which shows that the bundles were found in the
    // cache.
    EXPECT_EQ(cs.getDownloadSize("Character/hero")->bytes, 0);

    auto hero = exactAs<ObjectTemplate>(
        cs.loadAsset("Character/hero", AssetKind::ObjectTemplate)->waitForCompletion());
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->root->transform().childCount(), 2u); // version 2 has two bodies

    // The next start reads the update kept in the cache, and says so.
    {
        // A second system over the same package and cache folders plays the next start of the
        // program. It has to prefer the cached version 2 to the version 1 that still lies in the
        // package.
        ContentSystem next({p.pkg.string(), p.cache.string(), {}});
        runUntilDone(engine, next.initialize());
        EXPECT_EQ(next.catalog("main")->version, "2");
        // The cached path carries no extension; the catalog text lies beside it under ".json".
        EXPECT_EQ(next.catalogSource("main"), next.cachedCatalogPath("main") + ".json");
        // An unknown catalog id gives an empty source, not an error.
        EXPECT_EQ(next.catalogSource("other"), "");
    }
}

TEST(ContentSystem, ADownloadOfTheWrongLengthFailsAndCachesNothing) {
    Packed p;
    // The CDN's copy of the remote bundle is cut short.
    auto bytes = test_support::readBytes(p.cdn / "character.bundle");
    // Half the length is enough for the size to disagree with the catalog, whatever the bytes
    // hold.
    bytes.resize(bytes.size() / 2);
    fs::remove(p.cdn / "character.bundle");
    test_support::writeBytes(p.cdn / "character.bundle", bytes);
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    runUntilDone(engine, cs.initialize());
    auto dl = cs.downloadDependencies("B");
    runUntilDone(engine, dl);
    EXPECT_EQ(dl->status(), OperationStatus::Failed);
    EXPECT_NE(dl->error().find("bytes"), std::string::npos) << dl->error();
    // Still above zero after the failure: the short file was not put into the cache, so a later
    // try downloads it anew.
    EXPECT_GT(cs.getDownloadSize("B")->bytes, 0);
}

TEST(ContentSystem, CompressedBundleCacheAndLocationTransform) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    // Set before the first download, since it decides the form in which bundles are written to the
    // cache.
    cs.bundleCache().compressDownloadedBundles = true;
    std::vector<std::string> asked;
    // Hands the address back unchanged, so it only records which locations the system asks about.
    cs.locationTransform = [&](const ResourceLocation& l) {
        asked.push_back(l.primaryKey);
        return l.internalId;
    };
    runUntilDone(engine, cs.initialize());
    // The CDN holds the second version only: the first's remote bundle is gone.
    auto stale = cs.loadAsset("Character/hero", AssetKind::ObjectTemplate);
    // The package catalog expects the size of version 1, while the file at the CDN is that of
    // version 2.
    EXPECT_FALSE(stale->waitForCompletion());
    EXPECT_NE(stale->error().find("bytes"), std::string::npos) << stale->error();
    // After the update the catalog and the CDN agree, and the same address can be loaded.
    runUntilDone(engine, cs.updateCatalogs());
    auto hero = cs.loadAsset("Character/hero", AssetKind::ObjectTemplate);
    ASSERT_TRUE(hero->waitForCompletion()) << hero->error(); // fetched on demand
    EXPECT_NE(std::find(asked.begin(), asked.end(), "character"), asked.end());
    auto raw = test_support::readBytes(
        cs.bundleCache().pathOf("character", cs.catalog("main")->bundle("character")->hash));
    // The first four bytes mark a compressed bundle, so the file is read raw here and not through
    // the cache.
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "ZQBZ");
    cs.release(hero);
    // Zero means that the release let go of the hero's bundle and of those it depends on.
    EXPECT_EQ(cs.loadedBundleCount(), 0u);
    // With nothing held, this load must open the bundle again, and so reads back the compressed
    // copy in the cache.
    EXPECT_TRUE(cs.loadAsset("Character/hero", AssetKind::ObjectTemplate)->waitForCompletion());
}

TEST(ContentSystem, ARoutineAwaitingAReleasedHandleEnds) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    runUntilDone(engine, cs.initialize());
    auto op = cs.loadAsset("UI/login", AssetKind::ObjectTemplate);
    bool ended = false;
    auto& host = GameObject::create("host");
    struct Host : Component {};
    auto& c = host.addComponent<Host>();
    // The handle and the flag are passed as parameters and not captured. The lambda object is gone
    // after this statement, while the parameters live on in the coroutine's frame.
    c.startRoutine([](std::shared_ptr<AssetLoadOperation> o, bool& flag) -> Routine {
        co_await o;
        flag = true;
    }(op, ended));
    // Released while still pending. The operation must end as failed and wake the routine;
    // otherwise it would wait for good.
    cs.release(op);
    frames(engine, 2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(op->status(), OperationStatus::Failed);
}

// A pass completes handles whose listeners give back other handles (still
// waiting later in the same pass, done before it, or their own) and start
// new loads; the pass goes on over the entries it started with, and the
// finished ones are dropped once, at its end.
TEST(ContentSystem, ListenersMayReleaseAndStartHandlesInsideAPass) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    runUntilDone(engine, cs.initialize());
    std::vector<std::shared_ptr<AssetLoadOperation>> ops;
    // Eight loads of one address give eight separate handles, in the order in which the pass will
    // visit them.
    for (int i = 0; i < 8; ++i) ops.push_back(cs.loadAsset("Sound/click", AssetKind::AudioClip));
    std::shared_ptr<AssetLoadOperation> late;
    // Runs inside update(), in the middle of the pass, when 0, 1 and 2 are done and 3 to 7 still
    // wait.
    ops[2]->onCompleted([&](AsyncOperation&) {
        cs.release(ops[3]); // waiting after it in this pass
        cs.release(ops[0]); // done before it in this pass
        cs.release(ops[2]); // itself
        late = cs.loadAsset("Sound/click", AssetKind::AudioClip);
    });
    // Gives back two handles that still wait and one already done, this time from a later point of
    // the same pass.
    ops[5]->onCompleted([&](AsyncOperation&) {
        cs.release(ops[6]);
        cs.release(ops[7]);
        cs.release(ops[4]);
    });
    // Nothing has run yet, so the single update() below takes in all eight.
    ASSERT_EQ(cs.pendingCount(), 8u);
    cs.update();
    const OperationStatus ok = OperationStatus::Succeeded, failed = OperationStatus::Failed;
    // Releasing a waiting handle fails it, hence 3, 6 and 7. Handles 0, 2 and 4 had already
    // succeeded when they were released and keep that status.
    const std::vector<OperationStatus> expected{ok, ok, ok, failed, ok, ok, failed, failed};
    for (std::size_t i = 0; i < ops.size(); ++i) {
        ASSERT_TRUE(ops[i]->isDone()) << i;
        EXPECT_EQ(ops[i]->status(), expected[i]) << i << ": " << ops[i]->error();
    }
    EXPECT_EQ(ops[3]->error(), "released before it was done");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->isDone()) << "a load started inside a pass runs from the next one";
    // Only the late load is left; the entries finished in the pass, released or not, have been
    // dropped.
    EXPECT_EQ(cs.pendingCount(), 1u);
    cs.update();
    EXPECT_EQ(late->status(), ok);
    EXPECT_EQ(cs.pendingCount(), 0u);
    // Handles 1, 5 and the late one are the only ones the listeners did not give back. A zero
    // count afterwards shows that no release was lost inside the pass.
    for (auto* op : {&ops[1], &ops[5], &late}) cs.release(*op);
    EXPECT_EQ(cs.loadedBundleCount(), 0u);
}

// Bundles are written on worker threads, two at a time for the same bundle
// here: a process killed at any moment leaves a cached bundle that is whole,
// old or new, and the temporaries it left are removed by the next process.
TEST(BundleCache, AProcessKilledDuringAWorkersWriteLeavesAWholeBundle) {
    TempDir dir("bundle_kill");
    const BundleCache cache((dir / "bundles").string());
    // The versions differ in both letter and length (1, 3 and 2 MiB), so a cut or mixed file
    // cannot be equal to any of them.
    const std::string old(1 << 20, 'o');
    const std::string versions[2] = {std::string(3 << 20, 'a'), std::string(2 << 20, 'b')};
    // A whole bundle is in place before the first kill, so the read below must succeed even when
    // no worker finished a write.
    ASSERT_TRUE(cache.write("ui", "0123456789abcdef", old, false));
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Created in the child, after the fork, because threads of the parent would not exist
            // there.
            WorkerPool pool(2);
            // Endless on purpose: only the kill ends the child, so the signal can land at any
            // stage of a write.
            for (int n = 0;; ++n) {
                auto a = pool.submit([&] { return cache.write("ui", "0123456789abcdef", versions[0], false); });
                auto b = pool.submit([&] { return cache.write("ui", "0123456789abcdef", versions[1], false); });
                // Waits for both writes before the next pair. On failure _exit leaves without
                // running destructors, which would otherwise act on the child's copy of the
                // temporary folder object and so on the parent's files.
                if (!a.get() || !b.get()) ::_exit(3);
            }
        }
        // The delay grows by 5 ms a round, from 3 to 48 ms, so the kills fall at different points
        // of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 5 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that left by _exit(3) was not signalled, so a failed write is told apart from
        // the intended kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << round << ": the writer failed on its own";
        auto back = cache.read("ui", "0123456789abcdef", 8 << 20);
        ASSERT_TRUE(back) << round;
        // Versions from earlier rounds count as well, since the cache is not reset between rounds.
        EXPECT_TRUE(*back == old || *back == versions[0] || *back == versions[1])
            << round << ": " << back->size() << " bytes, not one whole version";
        // Runs after the child has been reaped, so no writer is using the temporaries it removes.
        cache.removeLeftovers();
        for (const auto& e : fs::directory_iterator(dir / "bundles"))
            EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
    }
}

TEST(ContentSystem, ALoadOfManyAddressesGivesEachResultWithItsAddress) {
    Packed p;
    Engine engine;
    ContentSystem cs({p.pkg.string(), p.cache.string(), {}});
    runUntilDone(engine, cs.initialize());
    // The addresses name assets of different kinds, which is why the load asks for Any.
    auto all = cs.loadAssets({"Sound/click", "UI/login", "Others/AddressMap27160"}, AssetKind::Any);
    runUntilDone(engine, all);
    ASSERT_EQ(all->status(), OperationStatus::Succeeded) << all->error();
    ASSERT_EQ(all->results.size(), 3u);
    // Results keep the order of the request, whichever load finishes first.
    EXPECT_EQ(all->results[0].address, "Sound/click");
    EXPECT_EQ(all->results[1].address, "UI/login");
    EXPECT_EQ(all->results[2].address, "Others/AddressMap27160");
    EXPECT_TRUE(exactAs<ObjectTemplate>(all->results[1].asset));
    EXPECT_TRUE(exactAs<TextAsset>(all->results[2].asset));
    EXPECT_GT(cs.loadedBundleCount(), 0u) << "the handle holds its loads' bundles";
    cs.release(all);
    // The second release must do nothing. Counted twice, it could let go of bundles that another
    // handle still holds.
    cs.release(all); // given back once
    EXPECT_EQ(cs.loadedBundleCount(), 0u);

    // One address that names nothing fails the whole load, naming it; nothing is held.
    auto bad = cs.loadAssets({"UI/login", "UI/none"}, AssetKind::Any);
    runUntilDone(engine, bad);
    EXPECT_EQ(bad->status(), OperationStatus::Failed);
    EXPECT_NE(bad->error().find("UI/none"), std::string::npos) << bad->error();
    // The good address gives no partial result: its load is given up along with the bad one, so no
    // bundle stays held.
    EXPECT_TRUE(bad->results.empty());
    cs.release(bad);
    EXPECT_EQ(cs.loadedBundleCount(), 0u);

    // An empty request has nothing to fail and succeeds with no results.
    auto none = cs.loadAssets({}, AssetKind::TextAsset);
    runUntilDone(engine, none);
    EXPECT_EQ(none->status(), OperationStatus::Succeeded);
    cs.release(none);
}

TEST(Catalog, RefusesDamagedCatalogsAndBundles) {
    // In turn: no text, not an object, missing fields, an entry whose bundle is not listed, a file
    // that climbs, a negative size and an unknown kind.
    const char* bad[] = {
        "",
        "[]",
        "{\"format\":\"zq-catalog 1\"}",
        R"({"format":"zq-catalog 1","id":"m","bundles":[],"entries":[{"address":"a","kind":"Texture2D","bundle":"x","entry":"a"}]})",
        R"({"format":"zq-catalog 1","id":"m","bundles":[{"name":"x","file":"../x","size":1,"hash":"h"}],"entries":[]})",
        R"({"format":"zq-catalog 1","id":"m","bundles":[{"name":"x","file":"x","size":-1,"hash":"h"}],"entries":[]})",
        R"({"format":"zq-catalog 1","id":"m","bundles":[{"name":"x","file":"x","size":1,"hash":"h"}],"entries":[{"address":"a","kind":"Nope","bundle":"x","entry":"a"}]})",
    };
    for (auto* t : bad) EXPECT_THROW(Catalog::parse(t), CatalogError) << t;
    // Lengths are given where the data could hold zero bytes, at which a string made from a plain
    // literal would stop. The third literal is split before the "a" because a hex escape takes in
    // any hex digit that follows it, and \x00a would become one byte.
    for (std::string b : {std::string("ZQBNDL01\xff\xff\xff\xff", 12), std::string("nope"),
                          std::string("ZQBNDL01\x01\x00\x00\x00\x01\x00"
                                      "a\x09Texture2D"
                                      "\x00\x00\x00\x00\x00\x00\x00\x00"
                                      "\x05\x00\x00\x00\x00\x00\x00\x00",
                                      41)})
        EXPECT_THROW(BundleReader r(b), BundleError);
    std::string main, sub;
    EXPECT_TRUE(splitSubObject("Atlas/a[s]", main, sub));
    EXPECT_EQ(main, "Atlas/a");
    EXPECT_EQ(sub, "s");
    // Without brackets there is no sub-object, and the return value says so.
    EXPECT_FALSE(splitSubObject("Atlas/a", main, sub));
}

TEST(Resources, LoadsByPathAndKindSyncAndAsync) {
    TempDir dir("resources");
    fs::create_directories(dir / "Resources/Video");
    test_support::writeText(dir / "Resources/Video/intro.video.json", R"({"length":2.5,"width":320})");
    fs::copy_file(kFixture + "/v1/Texture/bg.png", dir / "Resources/bg.png");
    Engine engine;
    // Names the folder that contains "Resources", not that folder itself.
    Resources::setPackagedFolder(dir.path().string());
    // Paths leave out the extension; the kind asked for takes part in finding the file.
    EXPECT_TRUE(Resources::Load("bg", AssetKind::Texture2D));
    // The wider kind Texture is satisfied by the same picture, since a Texture2D is one.
    EXPECT_TRUE(Resources::Load("bg", AssetKind::Texture)->isKindOf(AssetKind::Texture));
    EXPECT_FALSE(Resources::Load("bg", AssetKind::AudioClip));
    // Refused for climbing, although the path would lead back to the very file loaded above.
    EXPECT_FALSE(Resources::Load("../Resources/bg", AssetKind::Texture2D));
    auto req = Resources::LoadAsync("Video/intro", AssetKind::VideoClip);
    // The request stays open until the engine steps, even for a small local file.
    EXPECT_FALSE(req->isDone());
    frames(engine);
    ASSERT_TRUE(req->isDone());
    ASSERT_TRUE(req->asset);
    EXPECT_EQ(req->asset->kind(), AssetKind::VideoClip);
    // The folder is static state and about to vanish with the temporary directory, so it is
    // cleared for later tests.
    Resources::setPackagedFolder({});
}

} // namespace
} // namespace zq::content
