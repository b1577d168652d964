/*
 * Answers tag lookups on sprite sheets from a map that is built the first time a sheet is asked
 * about. Lookups go through one shared cache keyed by the sheet's ownership, so a new sheet at a
 * reused address is never mistaken for an old one. GetTags is the exception and reads the sheet's
 * group list directly.
 */
#include "ui/widgets/sprite_asset_utils.h"

#include "platform/base/log.h"
#include "ui/widgets/sprite_asset.h"

#include <map>

namespace zq {

// The kind is registered on the first call and the same value is returned from then on.
AssetKind SpriteAsset::kindValue() {
    static const AssetKind k = registerAssetKind("SpriteAsset");
    return k;
}

namespace {

using TagMap = std::map<std::string, std::shared_ptr<SpriteInforGroup>, std::less<>>;

// Held weakly: a sheet let go by its window is not kept alive by its map.
std::map<std::weak_ptr<const SpriteAsset>, TagMap, std::owner_less<>>& s_dictSpriteAssset() {
    static std::map<std::weak_ptr<const SpriteAsset>, TagMap, std::owner_less<>> maps;
    return maps;
}

// The asset must not be null; callers check it first. The returned reference stays valid while the
// asset lives, since inserting or erasing other entries of a std::map does not move it.
const TagMap& cached(const std::shared_ptr<const SpriteAsset>& asset) {
    auto& maps = s_dictSpriteAssset();
    if (auto it = maps.find(asset); it != maps.end()) return it->second;
    // Maps of released sheets are dropped here, when a new sheet is added. Until then they linger
    // and keep their groups alive through the shared pointers.
    std::erase_if(maps, [](const auto& e) { return e.first.expired(); });
    TagMap& tags = maps[asset];
    for (const auto& group : asset->ListSpriteGroup) {
        if (!group || group->Tag.empty() || group->ListSpriteInfor.empty()) continue;
        if (!tags.emplace(group->Tag, group).second)
            EngineLog::instance().warning("SpriteAssetUtils: " + asset->name + " repeats the tag \"" + group->Tag +
                                          "\"; the first group keeps it");
    }
    return tags;
}

bool present(const std::shared_ptr<const SpriteAsset>& asset) {
    if (asset) return true;
    EngineLog::instance().warning("spriteAsset is null");
    return false;
}

} // namespace

void SpriteAssetUtils::Cache(const std::shared_ptr<const SpriteAsset>& spriteAsset) {
    if (spriteAsset) cached(spriteAsset);
}

bool SpriteAssetUtils::ContainTag(const std::shared_ptr<const SpriteAsset>& spriteAsset, const std::string& tag) {
    if (!present(spriteAsset)) return false;
    return cached(spriteAsset).count(tag) != 0;
}

std::optional<std::vector<std::string>> SpriteAssetUtils::GetTags(const std::shared_ptr<const SpriteAsset>& spriteAsset) {
    if (!present(spriteAsset)) return std::nullopt;
    if (spriteAsset->ListSpriteGroup.empty()) return std::nullopt;
    std::vector<std::string> tags;
    tags.reserve(spriteAsset->ListSpriteGroup.size());
    // This list can hold tags that ContainTag denies: empty ones, repeats, and those of groups
    // without sprites. A null group adds an empty string, so positions still match
    // ListSpriteGroup.
    for (const auto& group : spriteAsset->ListSpriteGroup) tags.push_back(group ? group->Tag : std::string());
    return tags;
}

std::shared_ptr<SpriteInforGroup> SpriteAssetUtils::GetSpriteInfoForGroup(
    const std::shared_ptr<const SpriteAsset>& spriteAsset, const std::string& tag) {
    if (!present(spriteAsset)) return nullptr;
    const TagMap& tags = cached(spriteAsset);
    auto it = tags.find(tag);
    // The caller shares ownership of the group, so it outlives the map entry; an unknown tag gives
    // null without a warning.
    return it == tags.end() ? nullptr : it->second;
}

int SpriteAssetUtils::cachedAssets() {
    int n = 0;
    // Expired entries can still be in the map, because they are erased just when another sheet is
    // added.
    for (const auto& [asset, tags] : s_dictSpriteAssset()) n += asset.expired() ? 0 : 1;
    return n;
}

} // namespace zq
