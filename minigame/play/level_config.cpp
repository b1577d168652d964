/*
 * Chooses which level of the list to play: the wanted index while the list has it, otherwise a
 * random entry that is stored so that later loads give the same one.
 */
#include "minigame/play/level_config.h"

#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_prefs.h"

#include <algorithm>

namespace zq::minigame {

int LevelConfig::PickRandom(Random& random) const {
    if (lstAllLevel.empty()) return -1;
    std::vector<int> choices;
    for (int i = 0; i < count(); ++i)
        if (std::find(levelSkips.begin(), levelSkips.end(), i) == levelSkips.end()) choices.push_back(i);
    if (choices.empty())
        for (int i = 0; i < count(); ++i) choices.push_back(i);
    // The upper bound is exclusive. With five levels and the skips 0 and 3, choices is {1, 2, 4},
    // and a draw of 1 gives level index 2.
    return choices[static_cast<std::size_t>(random.range(0, static_cast<int>(choices.size())))];
}

int LevelConfig::LevelToLoad(int levelIndex) const {
    if (lstAllLevel.empty()) {
        EngineLog::instance().error("pinpull: the level list is empty, no level to play");
        return -1;
    }
    if (contains(levelIndex)) return levelIndex;
    // A real level index never stored reads as 0, which is no choice of ours.
    if (Engine::current().prefs().HasKey(Utils::REAL_INDEX_LEVEL_PLAY)) {
        const int stored = Utils::RealLevelIndex();
        // A stored index can lie outside the present list, for one that has become shorter; a new
        // pick then replaces it.
        if (contains(stored)) return stored;
    }
    const int picked = PickRandom(Engine::current().random());
    Utils::SetRealLevelIndex(picked);
    return picked;
}

} // namespace zq::minigame
