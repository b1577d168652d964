/*
 * Numbers the resource kinds with explicit values and turns such a number into its name through a
 * table indexed by that number.
 */
#pragma once
#include <cstdint>

namespace zq::ZqFw {

enum class ZqResType : std::int32_t {
    UI = 1,
    FX = 2,
    Texture = 3,
    Sound = 4,
    Scene = 5,
    Atlas = 6,
    Character = 7,
    Cubemap = 8,
    Prefab = 9,
    Sprite = 10,
    Video = 11,
    Material = 12,
    Unknown = 13,
    TMProSpriteAsset = 14,
};

// The member's name ("Prefab"); "" for a number that names none.
inline const char* ZqResTypeName(std::int32_t type) {
    // Index 0 is a filler, so "UI" sits at 1; a new member needs its row and a higher bound below.
    static const char* const names[] = {"",       "UI",    "FX",        "Texture", "Sound",
                                        "Scene",  "Atlas", "Character", "Cubemap", "Prefab",
                                        "Sprite", "Video", "Material",  "Unknown", "TMProSpriteAsset"};
    return type >= 1 && type <= 14 ? names[type] : "";
}

} // namespace zq::ZqFw
