/*
 * Converts between world and screen positions, and enters the camera in the current render
 * pipeline's list while it is enabled. The conversions share one scale, pixels per unit at
 * distance 1, measured from the screen's centre; perspective divides or multiplies by depth,
 * orthographic does not.
 */
#include "platform/render/camera.h"

#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/universal_additional_camera_data.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

#include <cmath>
#include <numbers>

namespace zq {

namespace {

// Screen pixels per world unit at distance 1 (perspective) or at any distance
// (orthographic), from the vertical extent.
float pixelsPerUnit(const Camera& c, float height) {
    if (c.orthographic) return height / 2 / c.orthographicSize;
    // Dividing by 360 halves the angle and turns degrees into radians at once. At 90 degrees and a
    // height of 1000 the result is 500 / tan(45 degrees) = 500.
    const float halfAngle = c.fieldOfView * std::numbers::pi_v<float> / 360.0f;
    return height / 2 / std::tan(halfAngle);
}

} // namespace

// Capture actions are not copied, so the new camera starts with none.
Camera::Camera(const Camera& o)
    : Component(o), depth(o.depth), orthographic(o.orthographic), orthographicSize(o.orthographicSize),
      fieldOfView(o.fieldOfView), cullingMask(o.cullingMask), cameraType(o.cameraType),
      targetTexture(o.targetTexture), nearClipPlane(o.nearClipPlane), farClipPlane(o.farClipPlane),
      allowDynamicResolution(o.allowDynamicResolution), allowHDR(o.allowHDR), allowMSAA(o.allowMSAA),
      useOcclusionCulling(o.useOcclusionCulling), clearFlags(o.clearFlags), backgroundColor(o.backgroundColor) {}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width : Engine::current().screen().width;
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height : Engine::current().screen().height;
}

UniversalAdditionalCameraData* Camera::additionalData() const {
    return gameObject().getComponent<UniversalAdditionalCameraData>();
}

void Camera::AddCaptureAction(CaptureAction action) {
    if (action) captureActions_.push_back(std::move(action));
}

// Removes all equal entries, so an action added twice goes in one call.
void Camera::RemoveCaptureAction(const CaptureAction& action) { std::erase(captureActions_, action); }

void Camera::onEnable() { RenderPipeline::current().addCamera(*this); }

void Camera::onDisable() { RenderPipeline::current().removeCamera(*this); }

const std::vector<Camera*>& Camera::allCameras() { return RenderPipeline::current().cameras(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const auto& s = Engine::current().screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Vector3 local = transform().inverseTransformDirection(world - transform().position());
    const float k = pixelsPerUnit(*this, h);
    if (orthographic) return {w / 2 + local.x * k, h / 2 + local.y * k, local.z};
    // A point level with the camera has no projection and would divide by zero, so the centre is
    // returned with depth 0.
    if (local.z == 0) return {w / 2, h / 2, 0};
    // With a scale of 500, a point 1 to the right and 2 ahead lands 250 pixels right of the
    // centre.
    return {w / 2 + local.x / local.z * k, h / 2 + local.y / local.z * k, local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const auto& s = Engine::current().screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float k = pixelsPerUnit(*this, h);
    const float dx = (screen.x - w / 2) / k, dy = (screen.y - h / 2) / k;
    if (orthographic)
        return {transform().position() + transform().right() * dx + transform().up() * dy,
                transform().forward()};
    // The offsets hold at distance 1, so with z = 1 they form the direction, normalized to unit
    // length.
    const Vector3 dir = transform().transformDirection(Vector3{dx, dy, 1}.normalized());
    return {transform().position(), dir};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const auto& s = Engine::current().screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float k = pixelsPerUnit(*this, h);
    const float dx = (screen.x - w / 2) / k, dy = (screen.y - h / 2) / k;
    // Perspective widens the offsets with the distance; orthographic keeps them.
    const float spread = orthographic ? 1 : screen.z;
    // screen.z is the depth along the view axis, not the length of the ray, which matches what
    // WorldToScreenPoint returns in z.
    return transform().position() + transform().transformDirection({dx * spread, dy * spread, screen.z});
}

// The first match in scene and root order wins, whatever its depth; null when no active, enabled
// camera has the tag.
Camera* Camera::main() {
    for (Scene* scene : Engine::current().scenes().loadedScenes())
        for (GameObject* root : scene->rootGameObjects()) {
            if (!root) continue;
            for (Camera* c : root->getComponentsInChildren<Camera>())
                if (c->isActiveAndEnabled() && c->gameObject().tag() == "MainCamera") return c;
        }
    return nullptr;
}

} // namespace zq
