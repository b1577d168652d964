#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>

namespace zq {

class Material;

// Turns the object's movement into a decaying sway of its fur: the amounts
// build up from the object's speed and spin and die away, swinging at
// WobbleSpeed oscillations a second; published as "_WobbleX" and "_WobbleZ".
class WobbleFur : public Component {
public:
    const char* typeName() const override { return "WobbleFur"; }
    WobbleFur() = default;
    WobbleFur(const WobbleFur& o)
        : Component(o), MaxWobble(o.MaxWobble), WobbleSpeed(o.WobbleSpeed), Recovery(o.Recovery), mat(o.mat) {
    }

    float MaxWobble = 0.05f;
    float WobbleSpeed = 1.08f;
    float Recovery = 0.89f;
    std::shared_ptr<Material> mat;
    Vector3 lastPos;
    Vector3 lastRot;
    Vector3 velocity;
    Vector3 angularVelocity;
    float wobbleAmountToAddX = 0;
    float wobbleAmountToAddZ = 0;
    float wobbleAmountX = 0;
    float wobbleAmountZ = 0;
    float pulse = 0;
    float time = 0.5f;

    void update() override;
    // One step of dt seconds.
    void Step(float dt);
};

} // namespace zq
