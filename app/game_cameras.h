#pragma once
#include <memory>

namespace zq {
class CustomForwardRenderer;
class Transform;
}

namespace zq::app {

// The game scene's cameras and render pipeline: the main camera (tag
// "MainCamera", depth 0), the UI camera "ui_camera" under the UI root (tag
// "UICamera", depth 1, layer "UI", with the blur component, switched off),
// both ranked by their stack controllers, and the project's forward renderer
// (makeGameRenderer).
void addGameCameras(Transform& uiRoot);

// The project renderer from the packaged renderer data "Render/ForwardRenderer"
// of the current content system (docs/CONTENT.md, "Renderer data"); without
// it (a package of scripts only) one with the instanced draws alone, with one
// warning.
std::shared_ptr<CustomForwardRenderer> makeGameRenderer();

} // namespace zq::app
