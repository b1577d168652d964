#pragma once
#include <memory>

namespace zq {
class GameObject;
}
namespace zq::minigame {
struct LevelConfig;
}

namespace zq::app {

// Builds the play scene "MainGame" alone from its layout (the packaged scene
// "MiniGame/MainGame": camera, camera rig, effect pools, the controller with
// its labels and result panel, touch input), its objects keeping their
// names, and, once per process, the sound manager. The controller gets the
// level list (a scene cannot name it: its templates would be templates
// named by a template). Play starts at once: alone, no loading cover ends
// the wait.
void buildPlayScene(const GameObject& layout, const std::shared_ptr<minigame::LevelConfig>& levels);

} // namespace zq::app
