#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// Tilts its object after the device's accelerometer, relative to the reading
// when it was enabled. With maxPosX 0 the tilt follows freely; otherwise only
// while the new pitch stays above maxPosX.
class SensorCtrl : public Component {
public:
    const char* typeName() const override { return "SensorCtrl"; }

    Vector3 targetRotEuler{};
    Vector3 lastAcc{};
    float accx = 1.5f;
    float accy = 0.5f;
    float speed = 4;
    bool reverseEffect = false;
    float maxPosX = 0;
    float curPosX = 0;
    bool openAcc = true;

    void onEnable() override;
    void update() override;

private:
    void step();
};

} // namespace zq
