/*
 * Eases the object's pitch and yaw towards a tilt taken from the acceleration's offset to lastAcc.
 * onEnable sets that neutral reading and must run before step, which then works from the stored
 * angles and not from the transform.
 */
#include "world/scene/sensor_ctrl.h"

#include "platform/engine/engine.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace zq {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void SensorCtrl::onEnable() {
    targetRotEuler = transform().eulerAngles();
    // Brings large angles down to negative ones, 350 to -10, so that easing takes the short way.
    if (targetRotEuler.x > 90) targetRotEuler.x -= 360;
    if (targetRotEuler.y > 90) targetRotEuler.y -= 360;
    const Vector3 acc = PointerInput::of(Engine::current()).acceleration;
    // Solves step's formulas backwards: with reverseEffect off and offsets within 1, the present
    // pose is its own target, so enabling causes no jump. accx and accy must not be 0.
    lastAcc = {acc.x + targetRotEuler.y / accy, acc.y - targetRotEuler.x / accx, acc.z};
    step();
}

void SensorCtrl::update() { step(); }

void SensorCtrl::step() {
    if (!openAcc) return;
    Engine& engine = Engine::current();
    const Vector3 acc = PointerInput::of(engine).acceleration;
    const float t = engine.time().deltaTime() * speed;
    const float dx = std::clamp(acc.x - lastAcc.x, -1.0f, 1.0f);
    const float dy = std::clamp(acc.y - lastAcc.y, -1.0f, 1.0f);
    const float x = lerp(targetRotEuler.x, dy * accx, t);
    curPosX = x;
    if (!(x > maxPosX || maxPosX == 0)) return;
    targetRotEuler.x = x;
    targetRotEuler.y = lerp(targetRotEuler.y, dx * accy * (reverseEffect ? 1.0f : -1.0f), t);
    transform().setEulerAngles(targetRotEuler);
}

} // namespace zq
