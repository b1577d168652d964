#pragma once
#include <memory>

namespace zq {
class Scene;
}
namespace zq::minigame {
struct LevelConfig;
}

namespace zq::app {

// Builds the play scene "MainGame" alone: camera, controller with its labels
// and result panel, touch input, camera rig, effect pools and (once per
// process) the sound manager.
void buildPlayScene(Scene& scene, const std::shared_ptr<minigame::LevelConfig>& levels);

} // namespace zq::app
