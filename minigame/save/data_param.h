#pragma once
#include <string_view>

namespace zq::minigame {

// The selected hero and the castle level, and the plain store keys of the
// save controller. Process-wide; resetSingletons() restores them (registered
// with the first stored-setting operation, Utils).
struct DataParam {
    static constexpr std::string_view CURRENTHERO = "currenthero";
    static constexpr std::string_view TOTALCOIN = "totalcoin";
    static constexpr std::string_view CURRENTLEVELCASTLE = "currentlevelcastle";
    static constexpr std::string_view SAVEHERO = "savehero";
    static constexpr std::string_view SAVEACHIEVEMENT = "saveachievement";
    static constexpr std::string_view SAVECASTLE = "savecastle";

    // Index of the selected hero entry.
    static inline int currentHero = 0;
    // Castle purchases so far (capped), also the index into the price table.
    static inline int currentLevelCastle = 0;

    static void Reset();
};

} // namespace zq::minigame
