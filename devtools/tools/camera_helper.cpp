/*
 * Keeps the camera found on its own object, and casts screen points onto the plane XY for the
 * camera passed in.
 */
#include "devtools/tools/camera_helper.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace zq::EasyGPUInstancing {

void CameraHelper::awake() { _camera = gameObject().getComponent<Camera>(); }

std::optional<Vector3> CameraHelper::CastPosition(const Camera& camera, float x, float y) {
    return XY.Cast(camera, x, y);
}

} // namespace zq::EasyGPUInstancing
