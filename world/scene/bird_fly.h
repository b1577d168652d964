#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class Animator;

// A bird of the scenery: it rests at home, flies off along a curve, and
// after a while flies back home. The flight's direction is a random whole
// number taken as radians, as the scenes were tuned; the curve's parameter
// is not clamped, so a flight may end a little past its end point. Without
// an animator on its object it logs one error and idles.
class BirdFly : public Component {
public:
    const char* typeName() const override { return "BirdFly"; }

    float height = 20;
    float length = 20;
    float FlyDistance = 5;
    float Speed = 0.4f;
    float TimeRemaining = 5;
    float WaitTimeFlyBack = 5;
    Vector3 initStartPos{};
    Vector3 mStartPos{}, mP1{}, mP2{}, mEndPos{};
    float mTime = 2;
    float mDelayTime = 0;
    float curTime = 0;
    bool isFlyAway = false;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void flyAway();
    void flyBack();
    Ref<Animator> animator_;
};

} // namespace zq
