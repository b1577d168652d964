/*
 * Turns an object a little each frame by its rotate rate; awake decides once whether it turns, so
 * later changes to rotate do not alter needUpdate.
 */
#include "world/fx/zq_fx_rotate.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

#include <cmath>

namespace zq {

void ZqFxRotate::awake() {
    cachedTrans = Ref<Transform>(transform());
    needUpdate = std::fabs(rotate.x) > 0.1f || std::fabs(rotate.y) > 0.1f || std::fabs(rotate.z) > 0.1f;
}

void ZqFxRotate::update() {
    if (!needUpdate || isPause || (rotate.x == 0 && rotate.y == 0 && rotate.z == 0)) return;
    Transform* t = cachedTrans.get();
    if (!t) return;
    const float dt = Engine::current().time().deltaTime();
    // 90 degrees a second over a 0.02 s frame adds 1.8.
    t->setLocalRotation(t->localRotation() * Quaternion::euler(rotate * dt));
}

} // namespace zq
