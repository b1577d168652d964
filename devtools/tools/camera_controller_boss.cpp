/*
 * Reads the mouse in update and turns the vertical drag into a camera depth held between minPos
 * and maxPos.
 */
#include "devtools/tools/camera_controller_boss.h"

#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/touch_input.h"

#include <algorithm>

namespace zq {

void CameraController_Boss::start() { cameraTra = transform(); }

void CameraController_Boss::update() {
    TouchInput& input = TouchInput::current();
    const Vector2 m = input.mousePosition();
    if (input.GetMouseButtonDown()) mPorevPos = {m.x, m.y, 0};
    if (!input.GetMouseButton() || !cameraTra) return;
    const Vector3 p = cameraTra->position();
    cameraPosY = p.y;
    cameraPosZ = p.z;
    mPosDelta = Vector3{m.x, m.y, 0} - mPorevPos;
    // The press point stays fixed during the drag, so the offset is applied again at every update:
    // at the default speed a y offset of 50 lowers the depth by 0.5 each time.
    const float depth = std::clamp(cameraPosZ - moveSpeed * mPosDelta.y, minPos, maxPos);
    cameraTra->setPosition({0, cameraPosY, depth});
}

void CameraController_Boss::remapReferences(const ObjectRemap& copies) { copies.apply(cameraTra); }

} // namespace zq
