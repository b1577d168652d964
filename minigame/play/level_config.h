#pragma once
#include <memory>
#include <vector>

namespace zq {
class GameObject;
class Random;
} // namespace zq

namespace zq::minigame {

// The standalone level list: level templates in play order and the indices
// never drawn when levels are picked at random after the last one.
struct LevelConfig {
    std::vector<std::shared_ptr<GameObject>> lstAllLevel;
    std::vector<int> levelSkips;

    int count() const { return static_cast<int>(lstAllLevel.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    // A uniformly drawn index not skipped; from all when every one is
    // skipped; -1 for an empty list.
    int PickRandom(Random& random) const;
    // The entry the play scene loads for the stored level index: the index
    // itself when in the list, else the stored real level index when in it,
    // else a new pick, which is stored. -1 (after an error line) for an
    // empty list.
    int LevelToLoad(int levelIndex) const;
};

} // namespace zq::minigame
