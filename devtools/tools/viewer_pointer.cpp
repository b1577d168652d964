/*
 * Casts a ray from the main camera through the mouse position and returns the object that owns the
 * collider it hits.
 */
#include "devtools/tools/viewer_pointer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/gui/touch_input.h"
#include "platform/render/camera.h"

namespace zq {

GameObject* ViewerPointer::ObjectUnderMouse(float maxDistance) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector2 m = TouchInput::current().mousePosition();
    const auto hit = Physics::Raycast(cam->ScreenPointToRay({m.x, m.y, 0}), maxDistance);
    // A hit that carries no collider counts as no hit.
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

} // namespace zq
