#pragma once
#include <memory>

namespace zq::minigame {
struct LevelConfig;
}

namespace zq::app {

// The three demo levels as templates: level_01 COLLECT (gems on a key pin),
// level_02 SAVE_HOSTAGE (a key pin between hero and hostage), level_03
// OPEN_CHEST (a key pin between hero and chest); each also holds a trap pin
// with lava over the hero. They are made in code: templates cannot place
// their nodes yet (no pose in the template format).
std::shared_ptr<minigame::LevelConfig> makeDemoLevels();

} // namespace zq::app
