/*
 * Packs small source trees into bundle files in a temporary folder and opens them again through
 * the runtime classes, so packer and reader are checked against each other. Most tests take the
 * fixture tree; the one on references between scene objects writes its own. A bundle's offset
 * comes from the packer's result and is handed to the open call, as the file does not begin with
 * the bundle when the offset is above zero. Queued loads need an engine step before their result
 * can be read.
 */
#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_manifest.h"
#include "platform/content/asset_bundle_request.h"
#include "platform/content/tests/follow_component.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/texture_2d.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zq::content {
namespace {

namespace fs = std::filesystem;

const std::string kLegacy = std::string(ZQ_CONTENT_FIXTURE) + "/legacy";

// The members depend on their order: the folder is made first, because packing writes into it
// while the second member is initialised.
struct LegacyTree {
    test_support::TempDir dir{"legacy"};
    std::vector<tools::LegacyBundle> bundles = tools::ContentPacker::packLegacy(kLegacy, dir.path().string());
    const tools::LegacyBundle& bundle(const std::string& name) const {
        for (auto& b : bundles)
            if (b.name == name) return b;
        // An unknown name throws, so a misspelt bundle ends the test instead of opening at some
        // made-up offset.
        throw std::runtime_error("no bundle " + name);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    // The bundle opened past its own offset.
    std::shared_ptr<AssetBundle> open(const std::string& name) const {
        return AssetBundle::LoadFromFile(file(name), bundle(name).offset);
    }
};

TEST(AssetBundle, OpensPastItsOffsetAndNotAtAnother) {
    LegacyTree t;
    const auto& login = t.bundle("ui/login.ab");
    // The packer and the manifest have to agree on the offset, since a reader that knows only the
    // hash works it out from there.
    ASSERT_EQ(login.offset, static_cast<std::uint64_t>(AssetBundleManifest::OffsetOfHash(login.hash)));
    EXPECT_EQ(fs::file_size(t.file(login.name)) > login.offset, true);
    Engine engine;
    auto b = AssetBundle::LoadFromFile(t.file(login.name), login.offset);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Contains("login.prefab"));
    EXPECT_EQ(b->GetAllAssetNames(), std::vector<std::string>{"login.prefab"});
    // Read from the start, the filler bytes are not a bundle.
    if (login.offset > 0) {
        EXPECT_FALSE(AssetBundle::LoadFromFile(t.file(login.name), 0));
    }
    EXPECT_FALSE(AssetBundle::LoadFromFile(t.file("ui/missing.ab"), 0));
    // An offset past the end of the file.
    EXPECT_FALSE(AssetBundle::LoadFromFile(t.file(login.name), 1 << 20));
}

// Names inside a bundle carry their extension, while the loaded asset's own name does not:
// "common.spriteatlas" becomes "common".
TEST(AssetBundle, LoadsEachAssetOnceByKind) {
    LegacyTree t;
    Engine engine;
    auto atlas = t.open("atlas/common.ab");
    ASSERT_TRUE(atlas);
    auto a = atlas->LoadAsset("common.spriteatlas", AssetKind::SpriteAtlas);
    ASSERT_TRUE(a);
    // The second call names no kind and still gets the same object; the decode count of 1 shows
    // that it was not decoded again.
    EXPECT_EQ(a, atlas->LoadAsset("common.spriteatlas"));
    EXPECT_EQ(atlas->decodeCount(), 1u);
    EXPECT_EQ(a->name, "common");
    // A picture is a Texture; it is not a sound.
    EXPECT_TRUE(atlas->LoadAsset("common.png", AssetKind::Texture));
    // The name exists but holds a picture, so asking for a sound gives null, just as an unknown
    // name does on the next line.
    EXPECT_FALSE(atlas->LoadAsset("common.png", AssetKind::AudioClip));
    EXPECT_FALSE(atlas->LoadAsset("nothing.png"));
}

TEST(AssetBundle, AsyncLoadsRunInTheNextFrameAndAnUnknownNameGivesNoRequest) {
    LegacyTree t;
    Engine engine;
    auto photo = t.open("texture/photo.ab");
    ASSERT_TRUE(photo);
    // The bundle holds "photo.jpg", so this name is unknown. The answer is a null request, not one
    // that fails later, and a caller must test it before waiting on it.
    EXPECT_FALSE(photo->LoadAssetAsync("photo.png", AssetKind::Texture));
    auto req = photo->LoadAssetAsync("photo.jpg", AssetKind::Texture);
    ASSERT_TRUE(req);
    EXPECT_FALSE(req->isDone());
    // The load runs inside this step; until then the request stays open with no asset.
    engine.step(1.0 / 60);
    ASSERT_TRUE(req->isDone());
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(req->asset));
    // Unloaded before its load runs: done, with nothing.
    auto late = photo->LoadAssetAsync("photo.jpg", AssetKind::Texture);
    // The load is still queued here. Its request must complete all the same, or a script waiting
    // on it would never go on.
    photo->Unload(true);
    engine.step(1.0 / 60);
    ASSERT_TRUE(late->isDone());
    EXPECT_FALSE(late->asset);
    EXPECT_TRUE(photo->unloadedWithObjects());
    EXPECT_FALSE(photo->LoadAsset("photo.jpg"));
}

TEST(AssetBundle, ScenesLoadByNameWhileTheBundleIsOpen) {
    LegacyTree t;
    Engine engine;
    auto town = t.open("scene/town.ab");
    ASSERT_TRUE(town);
    // A scene is listed by its bare name, without the file extension, and is kept apart from the
    // asset names, which are empty for this bundle.
    EXPECT_EQ(town->GetAllScenePaths(), std::vector<std::string>{"town"});
    EXPECT_TRUE(town->GetAllAssetNames().empty());
    // Opening the bundle is what makes the name known to the engine's scenes, so no path or bundle
    // is passed here.
    Scene* s = engine.scenes().loadScene("town", LoadSceneMode::Additive);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->rootCount(), 2u);
    // The suffix shows that the scene's roots are copies made from the stored layout.
    EXPECT_EQ(s->rootGameObjects()[0]->name(), "square(Clone)");
    town->Unload(false);
    // Unloading takes the scene's builder away again, so the name can no longer be loaded from
    // this bundle.
    EXPECT_FALSE(engine.scenes().hasBuilder("town"));
}

TEST(AssetBundle, ASceneObjectNamingAnotherRootNamesItsCopy) {
    // The component readers live in a process-wide registry. Resetting before and after keeps the
    // Follow reader added below from mixing with other tests.
    resetSingletons();
    test_support::TempDir dir{"legacy_refs"};
    // The hunter comes before the prey it names, so the reference can only be resolved once both
    // nodes exist.
    test_support::writeText(dir / "src" / "scene" / "duel" / "duel.scene.json",
                            R"({"name": "duel", "children": [
        {"name": "hunter", "components": [{"type": "Follow", "target": "prey"}]}, {"name": "prey"}]})");
    auto bundles = tools::ContentPacker::packLegacy((dir / "src").string(), (dir / "out").string());
    auto it = std::find_if(bundles.begin(), bundles.end(),
                           [](const tools::LegacyBundle& b) { return b.name == "scene/duel.ab"; });
    ASSERT_NE(it, bundles.end());
    // Has to come before the scene is loaded: an entry whose type has no reader fails the whole
    // template.
    test::addFollowReader();
    Engine engine;
    auto duel = AssetBundle::LoadFromFile((dir / "out" / it->name).string(), it->offset);
    ASSERT_TRUE(duel);
    Scene* s = engine.scenes().loadScene("duel", LoadSceneMode::Additive);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->rootCount(), 2u);
    GameObject& hunter = *s->rootGameObjects()[0];
    EXPECT_EQ(hunter.name(), "hunter(Clone)");
    // Compares addresses, not names: the target must be the prey standing in this scene, not the
    // node of the template it was copied from.
    EXPECT_EQ(hunter.getComponent<test::Follow>()->target.get(), s->rootGameObjects()[1]);
    duel->Unload(false);
    resetSingletons();
}

TEST(AssetBundleManifest, ReadsTheTableAndRefusesBadRows) {
    LegacyTree t;
    Engine engine;
    // The manifest's own bundle is opened without an offset, so it can be read before any hash is
    // known.
    auto main = AssetBundle::LoadFromFile(t.file("AssetBundle"));
    ASSERT_TRUE(main);
    auto m = main->LoadManifest("AssetBundleManifest");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAllAssetBundles().size(), t.bundles.size());
    EXPECT_EQ(m->GetAssetBundleHash("ui/login.ab"), t.bundle("ui/login.ab").hash);
    EXPECT_EQ(m->GetAllDependencies("ui/login.ab"),
              (std::vector<std::string>{"deps/common.ab", "shader/shader.ab"}));
    EXPECT_EQ(m->GetAssetBundleHash("nothing.ab"), std::string(32, '0'));

    // A well-formed hash of 32 digits, so that a row using it is refused for its other fault and
    // not for the hash.
    const std::string hash(32, 'a');
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"bundles": 3})", "no list"},
        {R"({"bundles": [{"name": "../x.ab", "hash": ")" + hash + R"("}]})", "plain relative"},
        {R"({"bundles": [{"name": "a.ab", "hash": "12"}]})", "32 hexadecimal"},
        {R"({"bundles": [{"name": "a.ab", "hash": ")" + hash + R"(", "dependencies": [1]}]})", "dependency"},
        {R"({"bundles": [{"name": "a.ab", "hash": ")" + hash + R"("}, {"name": "a.ab", "hash": ")" + hash +
             R"("}]})",
         "twice"},
    };
    // Each text must be refused with its own reason. Only a part of the message is compared, so
    // the words around it may change.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundleManifest::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The expected values fit half the sum of the hexadecimal digits: 32 times 15 is 480, which gives
// 240.
TEST(AssetBundleManifest, OffsetRule) {
    EXPECT_EQ(AssetBundleManifest::OffsetOfHash(std::string(32, 'f')), 240);
    EXPECT_EQ(AssetBundleManifest::OffsetOfHash(std::string(32, '0')), 0);
    // The digits 0 to f add up to 120; twice that is 240, halved to 120. The next line expects the
    // same for capital letters.
    EXPECT_EQ(AssetBundleManifest::OffsetOfHash("0123456789abcdef0123456789abcdef"), 120);
    EXPECT_EQ(AssetBundleManifest::OffsetOfHash("0123456789ABCDEF0123456789ABCDEF"), 120);
    // 1 + 2 = 3, halved toward zero.
    EXPECT_EQ(AssetBundleManifest::OffsetOfHash("12"), 1);
}

} // namespace
} // namespace zq::content
