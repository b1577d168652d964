#pragma once

namespace zq {
class GameObject;
}

namespace zq::app {

// Builds the menu scene "MainMenu" alone from its layout (the packaged scene
// "MiniGame/MainMenu": camera, the save controller, the sound manager, the
// canvas with the menu's panels, buttons and loading transition, and the
// menu controller), its objects keeping their names. The save controller and
// the sound manager live on across scene loads: when a live one exists from
// an earlier load, the layout's is not made again.
void buildMenuScene(const GameObject& layout);

} // namespace zq::app
