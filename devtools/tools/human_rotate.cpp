#include "devtools/tools/human_rotate.h"

#include "platform/engine/engine.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/touch_input.h"

#include <algorithm>

namespace zq {

namespace {

// The world axis a sideways drag turns about: up or down by the drag's
// sense. A drag without a sideways part has none.
void turn(Transform& t, float dx, float degrees) {
    if (dx == 0 || degrees == 0) return;
    const Vector3 axis = Vector3::cross({dx, 0, 0}, {0, 0, 1}).normalized();
    t.setRotation(Quaternion::angleAxis(degrees, axis) * t.rotation());
}

Vector3 mouse() {
    const Vector2 m = TouchInput::current().mousePosition();
    return {m.x, m.y, 0};
}

} // namespace

Transform& HumanRotate::turned() { return meshtrans ? *meshtrans : transform(); }

void HumanRotate::update() {
    TouchInput& input = TouchInput::current();
    if (input.GetMouseButtonDown()) startPosition = previousPostion = mouse();
    if (input.GetMouseButton()) {
        offet = mouse() - previousPostion;
        previousPostion = mouse();
        turn(turned(), offet.x, offet.magnitude());
    }
    if (input.GetMouseButtonUp()) {
        isSlide = true;
        finalOffet = mouse() - startPosition;
        angle = finalOffet.magnitude();
    }
    if (isSlide) {
        turn(turned(), finalOffet.x, angle * 2 * Engine::current().time().deltaTime());
        // Held at 0 rather than going below it for a frame, which would turn it back.
        angle = std::max(angle - kSlowDown, 0.0f);
    }
}

void HumanRotate::remapReferences(const ObjectRemap& copies) { copies.apply(meshtrans); }

} // namespace zq
