/*
 * Each step fades the stored sway, publishes it multiplied by a sine, and only then adds the
 * movement since the last step. New movement therefore shows one step later.
 */
#include "render/features/wobble_fur.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

void WobbleFur::update() { Step(Engine::current().time().deltaTime()); }

void WobbleFur::Step(float dt) {
    if (!mat) return;
    time += dt;
    // Capped at 1 so that a long frame ends the sway instead of overshooting past zero; 0.1
    // seconds at Recovery 0.89 fades 8.9 percent.
    const float fade = std::clamp(dt * Recovery, 0.0f, 1.0f);
    wobbleAmountToAddX += (0 - wobbleAmountToAddX) * fade;
    wobbleAmountToAddZ += (0 - wobbleAmountToAddZ) * fade;
    pulse = 2 * std::numbers::pi_v<float> * WobbleSpeed;
    const float swing = std::sin(pulse * time);
    wobbleAmountX = wobbleAmountToAddX * swing;
    wobbleAmountZ = wobbleAmountToAddZ * swing;
    mat->SetFloat("_WobbleX", wobbleAmountX);
    mat->SetFloat("_WobbleZ", wobbleAmountZ);

    const Vector3 position = transform().position();
    const Vector3 rotation = transform().eulerAngles();
    // A frame without time has no speed: dividing by it would publish NaN
    // for ever after.
    if (dt > 0) {
        // Points against the movement, so the fur trails behind.
        velocity = (lastPos - position) / dt;
        angularVelocity = rotation - lastRot;
        const float m = MaxWobble;
        // Scales, then caps one step's push: with MaxWobble 0.05, 0.4 adds 0.02 and 3 adds 0.05.
        auto limit = [m](float v) { return std::clamp(v * m, -m, m); };
        wobbleAmountToAddX += limit(velocity.x + angularVelocity.z * 0.2f);
        wobbleAmountToAddZ += limit(velocity.z + angularVelocity.x * 0.2f);
        const float lift = limit(velocity.y + angularVelocity.y * 0.2f);
        wobbleAmountToAddZ += lift;
        wobbleAmountToAddX += lift;
    }
    lastPos = position;
    lastRot = rotation;
}

} // namespace zq
