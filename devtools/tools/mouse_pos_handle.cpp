/*
 * A press picks an object and stores its screen depth and its offset from the mouse; each frame
 * until the release places it at the mouse's world point at that depth plus the offset.
 */
#include "devtools/tools/mouse_pos_handle.h"

#include "devtools/tools/viewer_pointer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/touch_input.h"
#include "platform/render/camera.h"

namespace zq {

Vector3 MousePosHandle::mouseAtDepth() const {
    const Vector2 m = TouchInput::current().mousePosition();
    const Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint({m.x, m.y, targetScreenPoint.z}) : Vector3{};
}

bool MousePosHandle::PickTest() {
    GameObject* hit = ViewerPointer::ObjectUnderMouse(kPickDistance);
    if (!hit) return false;
    isPicking = true;
    dragged = *hit;
    targetScreenPoint = Camera::main()->WorldToScreenPoint(hit->transform().position());
    return true;
}

void MousePosHandle::update() {
    TouchInput& input = TouchInput::current();
    // PickTest comes first because it sets the depth that mouseAtDepth uses. Taking the offset at
    // that depth means the object does not jump while the mouse has not moved.
    if (input.GetMouseButtonDown() && PickTest()) offset = dragged->transform().position() - mouseAtDepth();
    // An object destroyed while held lets go.
    if (isPicking && !dragged) isPicking = false;
    if (isPicking) dragged->transform().setPosition(mouseAtDepth() + offset);
    if (input.GetMouseButtonUp()) {
        isPicking = false;
        dragged.reset();
    }
}

void MousePosHandle::remapReferences(const ObjectRemap& copies) { copies.apply(dragged); }

} // namespace zq
