#pragma once
#include "platform/engine/component.h"
#include "world/camera/zq_animation_curve_profile.h"

#include <memory>

namespace zq {

// A camera's field-of-view profiles; nothing plays them yet.
class ZqCameraAnimBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqCameraAnimBehaviour"; }
    std::shared_ptr<ZqAnimationCurveProfile> fovAnimationCurveProfile;
};

} // namespace zq
