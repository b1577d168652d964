/*
 * Maps asset kinds to names and back. The built-in pairs are a fixed table, searched first and
 * without a lock; names added at run time sit in one process-wide list behind a mutex, where the
 * position gives the enum value. Lookups fall back to Any, so knownAssetKind has to test for that
 * name separately.
 */
#include "platform/engine/asset.h"

#include <array>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace zq {

namespace {
constexpr std::array<std::pair<AssetKind, const char*>, 15> kNames{{
    {AssetKind::Any, "Any"},
    {AssetKind::ObjectTemplate, "ObjectTemplate"},
    {AssetKind::Texture, "Texture"},
    {AssetKind::Texture2D, "Texture2D"},
    {AssetKind::Cubemap, "Cubemap"},
    {AssetKind::Sprite, "Sprite"},
    {AssetKind::SpriteAtlas, "SpriteAtlas"},
    {AssetKind::AudioClip, "AudioClip"},
    {AssetKind::VideoClip, "VideoClip"},
    {AssetKind::Material, "Material"},
    {AssetKind::TextAsset, "TextAsset"},
    {AssetKind::RichTextSpriteAsset, "RichTextSpriteAsset"},
    {AssetKind::Shader, "Shader"},
    {AssetKind::RenderTexture, "RenderTexture"},
    {AssetKind::Mesh, "Mesh"},
}};

// The kinds toolkits add, after the built-in values, in the order they came.
// Kept for the whole process, so a kind's value never names another kind;
// a deque keeps each name where assetKindName's callers read it.
struct RegisteredKinds {
    std::mutex lock;
    std::deque<std::string> names;
};
// Built on first use, so a kind can be registered even during static initialisation.
RegisteredKinds& registered() {
    static RegisteredKinds r;
    return r;
}
// Mesh is 14, so the first registered kind is 15. Mesh must remain the last built-in value, or the
// two ranges overlap.
constexpr int kFirstRegistered = static_cast<int>(AssetKind::Mesh) + 1;

} // namespace

const char* assetKindName(AssetKind k) {
    for (auto& [kind, name] : kNames)
        if (kind == k) return name;
    // Kind 16 gives index 1, the second registered name.
    const int index = static_cast<int>(k) - kFirstRegistered;
    RegisteredKinds& r = registered();
    std::lock_guard lk(r.lock);
    if (index >= 0 && static_cast<std::size_t>(index) < r.names.size())
        return r.names[static_cast<std::size_t>(index)].c_str();
    return "Any";
}

AssetKind assetKindFromName(const std::string& name) {
    for (auto& [kind, n] : kNames)
        if (name == n) return kind;
    RegisteredKinds& r = registered();
    std::lock_guard lk(r.lock);
    for (std::size_t i = 0; i < r.names.size(); ++i)
        if (r.names[i] == name) return static_cast<AssetKind>(kFirstRegistered + static_cast<int>(i));
    return AssetKind::Any;
}

bool knownAssetKind(const std::string& name) {
    return name == "Any" || assetKindFromName(name) != AssetKind::Any;
}

AssetKind registerAssetKind(const std::string& name) {
    if (name.empty() || name == "Any")
        throw std::invalid_argument("an asset kind needs a name other than Any");
    // This lookup takes and releases the same non-recursive mutex, so it must finish before the
    // lock below. The list is searched again under that lock because another thread may have added
    // the name in between.
    if (AssetKind k = assetKindFromName(name); k != AssetKind::Any) return k;
    RegisteredKinds& r = registered();
    std::lock_guard lk(r.lock);
    for (std::size_t i = 0; i < r.names.size(); ++i)
        if (r.names[i] == name) return static_cast<AssetKind>(kFirstRegistered + static_cast<int>(i));
    r.names.push_back(name);
    return static_cast<AssetKind>(kFirstRegistered + static_cast<int>(r.names.size() - 1));
}

// The relation runs one way: a Texture2D is a Texture, but a plain Texture is not a Texture2D. A
// registered kind matches only itself and Any.
bool Asset::isKindOf(AssetKind k) const {
    AssetKind own = kind();
    if (k == AssetKind::Any || k == own) return true;
    return k == AssetKind::Texture &&
           (own == AssetKind::Texture2D || own == AssetKind::Cubemap || own == AssetKind::RenderTexture);
}

} // namespace zq
