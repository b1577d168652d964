#include "devtools/tools/viewer_pointer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"
#include "platform/gui/touch_input.h"
#include "platform/render/camera.h"

namespace zq {

GameObject* ViewerPointer::ObjectUnderMouse(float maxDistance) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector2 m = TouchInput::current().mousePosition();
    const auto hit = Physics::Raycast(cam->ScreenPointToRay({m.x, m.y, 0}), maxDistance);
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

Vector3 ViewerPointer::ScreenToWorldPoint(const Camera& camera, Vector3 screen) {
    const Ray ray = camera.ScreenPointToRay(screen);
    const Vector3 forward = camera.transform().forward();
    const Vector3 along = ray.origin - camera.transform().position();
    // The ray starts on the near plane for an orthographic camera, at the camera otherwise.
    const float start = Vector3::dot(along, forward);
    const float per = Vector3::dot(ray.direction, forward);
    if (!(per > 1e-6f)) return ray.origin;
    return ray.GetPoint((screen.z - start) / per);
}

} // namespace zq
