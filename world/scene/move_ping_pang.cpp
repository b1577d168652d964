/*
 * Steps a timer between -1 and 1 and poses the object from it. At speed 6 and a 0.02 s step it
 * moves by 0.12, and flag turns it round once a limit is reached or passed.
 */
#include "world/scene/move_ping_pang.h"

#include "platform/engine/engine.h"
#include "platform/engine/quaternion_lerp.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace zq {

void Move_PingPang::fixedUpdate() {
    const float d = Engine::current().time().fixedDeltaTime() * speed;
    if (flag) {
        timer -= d;
        if (timer <= -1) flag = false;
    } else {
        timer += d;
        if (timer >= 1) flag = true;
    }
    transform().setLocalPosition(positionA + (positionB - positionA) * std::clamp(timer, 0.0f, 1.0f));
    transform().setLocalRotation(lerpUnclamped(rotationA, rotationB, timer));
}

} // namespace zq
