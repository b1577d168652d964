#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class SpriteAsset;
struct SpriteInforGroup;

// Finds a sprite asset's groups by tag. Each asset's tag map is built on
// its first use and kept while the asset lives (later changes to its groups
// are not seen); a missing asset gives the warning "spriteAsset is null".
class SpriteAssetUtils {
public:
    SpriteAssetUtils() = delete;
    // Builds the asset's map once: groups with a tag and sprites. A tag
    // repeated is skipped with a warning, the first group keeping it.
    static void Cache(const std::shared_ptr<const SpriteAsset>& spriteAsset);
    static bool ContainTag(const std::shared_ptr<const SpriteAsset>& spriteAsset, const std::string& tag);
    // Every group's tag in order, empty ones too; none without an asset or groups.
    static std::optional<std::vector<std::string>> GetTags(const std::shared_ptr<const SpriteAsset>& spriteAsset);
    static std::shared_ptr<SpriteInforGroup> GetSpriteInfoForGroup(const std::shared_ptr<const SpriteAsset>& spriteAsset,
                                                                   const std::string& tag);
    // Assets with a map, gone ones not counted.
    static int cachedAssets();
};

} // namespace zq
