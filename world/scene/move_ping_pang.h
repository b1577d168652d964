#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// Swings its object between two poses on the physics step: the position
// rests at A while the swing's timer is below 0, and the rotation, not
// clamped, swings past rotationA there.
class Move_PingPang : public Component {
public:
    const char* typeName() const override { return "Move_PingPang"; }
    float speed = 6;
    Vector3 positionA{}, positionB{};
    Quaternion rotationA{}, rotationB{};
    float timer = 1;
    bool flag = false;

    void fixedUpdate() override;
};

} // namespace zq
