/*
 * Finds built-in resources by trying a kind's extensions in turn under the packaged folder and
 * returning the first file that decodes. The asynchronous load runs this same blocking load from
 * the engine's main-thread queue. The folder, the image caps and the sweep count are process-wide;
 * a change to the first two takes effect at the next load.
 */
#include "platform/content/resources.h"

#include "platform/base/file_text.h"
#include "platform/base/process_state.h"
#include "platform/base/relative_path.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"

#include <atomic>
#include <optional>
#include <vector>

namespace zq::content {

namespace {
std::string& folderOverride() {
    static std::string f;
    return f;
}

// The order decides which file wins when several share a path: a readable "icon.png" hides
// "icon.jpg". An empty list makes Load return null for that kind.
std::vector<const char*> extensionsOf(AssetKind k) {
    switch (k) {
    case AssetKind::ObjectTemplate:
        return {".prefab.json", ".json"};
    case AssetKind::Texture:
    case AssetKind::Texture2D:
    case AssetKind::Sprite:
    case AssetKind::Cubemap:
        return {".png", ".jpg", ".jpeg", ".bmp", ".tga"};
    case AssetKind::SpriteAtlas:
    case AssetKind::RichTextSpriteAsset:
        return {".atlas.json"};
    case AssetKind::AudioClip:
        return {".wav"};
    case AssetKind::VideoClip:
        return {".video.json"};
    case AssetKind::Material:
        return {".mat.json"};
    case AssetKind::Shader:
        return {".shader.json"};
    case AssetKind::TextAsset:
        // The empty extension comes last, so a path that already carries its extension, such as
        // "notes.txt", is still found.
        return {".txt", ".json", ".bytes", ""};
    case AssetKind::Any:
    case AssetKind::RenderTexture:
    case AssetKind::Mesh:
        break;
    }
    return {};
}
} // namespace

void Resources::setPackagedFolder(std::string folder) { folderOverride() = std::move(folder); }

namespace {
std::atomic<int> unusedAssetSweeps{0};
void forgetSweeps() { unusedAssetSweeps = 0; }
} // namespace

void Resources::UnloadUnusedAssets() {
    // A local static is initialised once, so the reset is registered on the first call only.
    static const bool registered = (detail::registerSingletonReset(&forgetSweeps), true);
    (void)registered;
    ++unusedAssetSweeps;
}

int Resources::unloadUnusedAssetsCount() { return unusedAssetSweeps; }

std::string Resources::packagedFolder() {
    if (!folderOverride().empty()) return folderOverride();
    if (Engine* e = Engine::tryCurrent()) return e->application().streamingAssetsPath;
    return {};
}

ImageCaps& Resources::imageCaps() {
    static ImageCaps caps;
    return caps;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetKind kind) {
    if (path.empty() || !isSafeRelativePath(path)) return nullptr;
    // Without a kind, the first kind whose file is there.
    if (kind == AssetKind::Any) {
        // The recursion goes one level deep, because no kind listed here is Any.
        for (AssetKind k : {AssetKind::ObjectTemplate, AssetKind::Texture2D, AssetKind::SpriteAtlas,
                            AssetKind::AudioClip, AssetKind::VideoClip, AssetKind::Material, AssetKind::TextAsset})
            if (auto a = Load(path, k)) return a;
        return nullptr;
    }
    std::string base = packagedFolder() + "/Resources/" + std::string(path);
    // Everything up to the last slash: "Video/intro" gives ".../Resources/Video/".
    std::string folder = base.substr(0, base.rfind('/') + 1);
    for (const char* ext : extensionsOf(kind)) {
        auto bytes = readFileText(base + ext);
        if (!bytes) continue;
        // An atlas names its picture beside it.
        auto sibling = [&folder](const std::string& name) -> std::optional<std::string> {
            if (!isSafeRelativePath(name)) return std::nullopt;
            return readFileText(folder + name);
        };
        std::string error;
        AssetKind stored = kind == AssetKind::Texture ? AssetKind::Texture2D : kind;
        auto a = AssetDecoder::decode(stored, *bytes, sibling, imageCaps(), error);
        // A file that does not decode counts as absent: the next extension is tried and the error
        // text is dropped.
        if (!a) continue;
        a->name =
            std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
        return a;
    }
    return nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, AssetKind kind) {
    auto req = std::make_shared<ResourceRequest>();
    // The viewed text may be gone by the time the queue runs, so the work keeps its own copy.
    std::string p(path);
    auto work = [req, p, kind] {
        if (req->isDone()) return;
        // Set before completion, so whoever acts on completion finds the asset in place.
        req->asset = Load(p, kind);
        req->complete();
    };
    // Without an engine there is no queue to run the work, so the load happens here and the
    // request comes back done.
    if (Engine* e = Engine::tryCurrent()) e->mainThreadQueue().post(work);
    else work();
    return req;
}

} // namespace zq::content
