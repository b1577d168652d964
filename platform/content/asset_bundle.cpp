/*
 * Opens a bundle file, skips the filler bytes, gives the rest to a BundleReader and serves its
 * entries by name. Async loads, manifest loads and scene builders all end in LoadAsset, which
 * checks name and kind through entryOf, then looks in loaded_, and decodes only on a miss. Scenes
 * are registered with the engine once the reader exists, and their builders point back at the
 * bundle, so Unload and the destructor both unregister them. Once unloaded_ is set, entryOf finds
 * nothing, which stops later loads by whichever route they come.
 */
#include "platform/content/asset_bundle.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/content/asset_bundle_manifest.h"
#include "platform/content/asset_bundle_request.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_layout.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/transform.h"

namespace zq::content {

namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::uint64_t offset) {
    std::string file = path;
    // The package's folder may be given as an address.
    if (file.rfind("file://", 0) == 0) file.erase(0, 7);
    auto bytes = readFileText(file);
    if (!bytes) return nullptr;
    // An offset equal to the size passes and hands the reader an empty string: with a 10-byte
    // file, 10 goes on and 11 stops here.
    if (offset > bytes->size()) {
        EngineLog::instance().warning("AssetBundle: " + path + " is shorter than its offset " +
                                      std::to_string(offset));
        return nullptr;
    }
    try {
        auto reader = std::make_unique<BundleReader>(bytes->substr(static_cast<std::size_t>(offset)));
        auto b = std::shared_ptr<AssetBundle>(new AssetBundle(path, offset, std::move(reader)));
        b->registerScenes();
        return b;
    } catch (const BundleError& e) {
        EngineLog::instance().warning("AssetBundle: " + path + " at offset " + std::to_string(offset) + ": " +
                                      e.what());
        return nullptr;
    }
}

AssetBundle::AssetBundle(std::string path, std::uint64_t offset, std::unique_ptr<BundleReader> reader)
    : path_(std::move(path)), offset_(offset), reader_(std::move(reader)) {}

AssetBundle::~AssetBundle() { unregisterScenes(); }

void AssetBundle::registerScenes() {
    Engine* engine = Engine::tryCurrent();
    // Without an engine nothing is registered, and no later call makes up for it.
    if (!engine) return;
    auto& scenes = engine->scenes();
    for (const auto& scene : GetAllScenePaths()) {
        // A scene the application already has keeps its own builder.
        if (scenes.hasBuilder(scene)) continue;
        const std::string entry = scene + std::string(kSceneSuffix);
        // The builder holds a bare pointer to this bundle, so it must not outlive it. The decoded
        // template stays in loaded_, so building the scene again copies the same one.
        scenes.registerScene(scene, [this, entry](Scene&) {
            auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(LoadAsset(entry, AssetKind::ObjectTemplate));
            if (!tpl || !tpl->root) return;
            // Copied together so that one root may name another; a bundle's
            // scene objects carry the copy's name, as they always have.
            for (GameObject* g : instantiateLayout(*tpl->root)) g->setName(g->name() + "(Clone)");
        });
        // Scenes skipped above are not recorded, so unregisterScenes leaves the application's own
        // builders in place.
        ownScenes_.push_back(scene);
    }
    sceneEngine_ = engine;
}

// Emptying the list and the pointer makes a second call harmless, as when the destructor follows
// Unload.
void AssetBundle::unregisterScenes() {
    // Scenes registered on an engine that has gone went with it.
    if (sceneEngine_ && Engine::tryCurrent() == sceneEngine_)
        for (const auto& scene : ownScenes_) sceneEngine_->scenes().unregisterScene(scene);
    ownScenes_.clear();
    sceneEngine_ = nullptr;
}

bool AssetBundle::Contains(std::string_view name) const { return !unloaded_ && reader_->has(name); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& n : reader_->names())
        if (!endsWith(n, kSceneSuffix)) out.push_back(n);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (auto& n : reader_->names()) {
        const BundleReader::Entry* e = reader_->entry(n);
        // "Main.unity" gives "Main"; a bare ".unity" gives nothing. An entry with the suffix but
        // another kind is in neither this list nor GetAllAssetNames.
        if (endsWith(n, kSceneSuffix) && e->kind == AssetKind::ObjectTemplate &&
            n.size() > kSceneSuffix.size())
            out.push_back(n.substr(0, n.size() - kSceneSuffix.size()));
    }
    return out;
}

// The widening goes one way: asking for Texture finds a Texture2D entry, but asking for Texture2D
// does not find a Texture entry.
const BundleReader::Entry* AssetBundle::entryOf(std::string_view name, AssetKind kind) const {
    if (unloaded_) return nullptr;
    const BundleReader::Entry* e = reader_->entry(name);
    if (!e) return nullptr;
    if (kind == AssetKind::Any || e->kind == kind) return e;
    // A picture stored as Texture2D is also a Texture.
    if (kind == AssetKind::Texture && (e->kind == AssetKind::Texture2D || e->kind == AssetKind::Cubemap))
        return e;
    return nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
    const BundleReader::Entry* e = entryOf(name, kind);
    if (!e) return nullptr;
    // Looked up after the kind check, so a cached object is not handed out for a kind its entry
    // does not match.
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // Gives a decoder the raw bytes of another entry, whatever its kind, without going through
    // loaded_.
    auto sibling = [this](const std::string& n) -> std::optional<std::string> {
        const BundleReader::Entry* s = reader_->entry(n);
        if (!s) return std::nullopt;
        return std::string(reader_->bytes(*s));
    };
    std::string error;
    auto asset = AssetDecoder::decode(e->kind, reader_->bytes(*e), sibling, Resources::imageCaps(), error);
    // A failure is not remembered: the next load decodes and warns again.
    if (!asset) {
        EngineLog::instance().warning("AssetBundle: " + path_ + ": " + std::string(name) + ": " + error);
        return nullptr;
    }
    ++decodes_;
    // The object's name stops at the first dot, so "hero.idle.png" becomes "hero", while loaded_
    // keeps the full entry name as its key.
    std::string shortName(name);
    if (auto dot = shortName.find('.'); dot != std::string::npos) shortName.erase(dot);
    asset->name = shortName;
    loaded_.emplace(std::string(name), asset);
    return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, AssetKind kind) {
    if (!entryOf(name, kind)) return nullptr;
    auto req = std::make_shared<AssetBundleRequest>();
    // A bundle destroyed or unloaded before the load runs gives nothing.
    auto work = [self = weak_from_this(), req, n = std::string(name), kind] {
        if (req->isDone()) return;
        if (auto b = self.lock()) req->asset = b->LoadAsset(n, kind);
        // Reached with a null asset too, so whoever waits on the request is released.
        req->complete();
    };
    // Without an engine the work runs at once and the request is complete on return.
    if (Engine* e = Engine::tryCurrent()) e->mainThreadQueue().post(work);
    else work();
    return req;
}

std::shared_ptr<AssetBundleManifest> AssetBundle::LoadManifest(std::string_view name) {
    auto text = std::dynamic_pointer_cast<TextAsset>(LoadAsset(name, AssetKind::TextAsset));
    if (!text) return nullptr;
    std::string error;
    auto m = AssetBundleManifest::Parse(text->text, error);
    if (!m) EngineLog::instance().warning("AssetBundle: " + path_ + ": " + error);
    return m;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // The first call decides: Unload(true) after Unload(false) leaves unloadedWithObjects_ false.
    if (unloaded_) return;
    unloaded_ = true;
    unloadedWithObjects_ = unloadAllLoadedObjects;
    loaded_.clear();
    unregisterScenes();
}

} // namespace zq::content
