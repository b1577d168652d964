#pragma once

namespace zq {
class Scene;
}

namespace zq::app {

// Builds the menu scene "MainMenu" alone: the menu controller with its level
// label and gift badge, the settings and level-choice panels, the other
// panels as plain hidden objects, the loading screen and its transition, and
// (once per process) the sound manager.
void buildMenuScene(Scene& scene);

} // namespace zq::app
