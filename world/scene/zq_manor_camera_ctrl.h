#pragma once
#include "platform/engine/component.h"
#include "platform/media/animation_curve.h"

namespace zq {

// The manor camera's timing values, authored on the scene and read by the scripts.
class ZqManorCameraCtrl : public Component {
public:
    const char* typeName() const override { return "ZqManorCameraCtrl"; }
    float cameraFocusOnTime = 0.2f;
    float cameraHoverTime = 0.2f;
    float cameraFocusOffTime = 0.2f;
    float buildingNameShowTime = 0.2f;
    float cameraFocusOnSpeed = 1;
    AnimationCurve animationCurve;
};

} // namespace zq
