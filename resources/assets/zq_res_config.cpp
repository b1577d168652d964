/*
 * Two fixed lists turn a resource type number into a folder name, one for content addresses and
 * one for older bundle paths, and a lookup walks its list from front to back.
 */
#include "resources/assets/zq_res_config.h"

namespace zq::ZqFw {

const std::vector<std::pair<std::int32_t, std::string>>& ZqResConfig::dicResTypeName() {
    static const std::vector<std::pair<std::int32_t, std::string>> table{
        {1, "UI"},        {2, "FX"},        {3, "Texture"},           {4, "Sound"},  {6, "Atlas"},
        {7, "Character"}, {5, "Scene"},     {8, "Cubemap"},           {9, "Prefab"}, {10, "Atlas"},
        {11, "Video"},    {12, "Material"}, {14, "TMProSpriteAsset"},
    };
    return table;
}

const std::vector<std::pair<std::int32_t, std::string>>& ZqResConfig::dicABFolderName() {
    static const std::vector<std::pair<std::int32_t, std::string>> table{
        {1, "ui"},        {2, "fx"},    {3, "texture"}, {4, "sound"},  {6, "atlas"},
        {7, "character"}, {5, "scene"}, {8, "cubemap"}, {9, "prefab"},
    };
    return table;
}

// The pointer aims into the static table, so the caller must not free it. Types 6 and 10 both give
// "Atlas"; 13 has no row and gives null.
const std::string* ZqResConfig::FolderOf(std::int32_t type) {
    for (auto& [t, f] : dicResTypeName())
        if (t == type) return &f;
    return nullptr;
}

} // namespace zq::ZqFw
