#pragma once

namespace zq {
class Transform;
}

namespace zq::app {

// The game scene's cameras and render pipeline: the main camera (tag
// "MainCamera", depth 0), the UI camera "ui_camera" under the UI root (tag
// "UICamera", depth 1, layer "UI", with the blur component, switched off),
// both ranked by their stack controllers, and the project's forward renderer
// with the instanced mesh feature.
void addGameCameras(Transform& uiRoot);

} // namespace zq::app
