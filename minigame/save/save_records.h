#pragma once
#include "core/json/fast_json.h"

namespace zq::minigame {

// The saved records of the three stored lists, written field by field in
// declaration order ("savehero": [{"unlock":true},...]).
struct SaveHero {
    bool unlock = false;
    bool operator==(const SaveHero&) const = default;
    ZQ_JSON_RECORD(SaveHero, unlock)
};

struct SaveDataAchievement {
    // The tier whose reward comes next, the progress counted in it, and
    // whether its requirement is met and its reward waits to be claimed.
    int currentLevel = 0;
    int currentNumber = 0;
    bool pass = false;
    bool operator==(const SaveDataAchievement&) const = default;
    ZQ_JSON_RECORD(SaveDataAchievement, currentLevel, currentNumber, pass)
};

struct SaveCastle {
    bool unlock = false;
    bool operator==(const SaveCastle&) const = default;
    ZQ_JSON_RECORD(SaveCastle, unlock)
};

} // namespace zq::minigame
