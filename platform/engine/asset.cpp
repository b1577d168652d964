#include "platform/engine/asset.h"

#include <array>
#include <utility>

namespace zq {

namespace {
constexpr std::array<std::pair<AssetKind, const char*>, 12> kNames{{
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
}};
} // namespace

const char* assetKindName(AssetKind k) {
    for (auto& [kind, name] : kNames)
        if (kind == k) return name;
    return "Any";
}

AssetKind assetKindFromName(const std::string& name) {
    for (auto& [kind, n] : kNames)
        if (name == n) return kind;
    return AssetKind::Any;
}

bool knownAssetKind(const std::string& name) {
    for (auto& [kind, n] : kNames)
        if (name == n) return true;
    return false;
}

bool Asset::isKindOf(AssetKind k) const {
    AssetKind own = kind();
    if (k == AssetKind::Any || k == own) return true;
    return k == AssetKind::Texture && (own == AssetKind::Texture2D || own == AssetKind::Cubemap);
}

} // namespace zq
