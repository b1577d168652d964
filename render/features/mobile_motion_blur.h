#pragma once
#include "platform/render/volume_component.h"
#include "platform/render/volume_parameter.h"

namespace zq {

enum class MotionBlurQuality { Low = 0, Medium = 1, High = 2 };

// The volume values of the motion blur; it runs while intensity is above 0.
class MobileMotionBlur : public VolumeComponent {
public:
    const char* typeName() const override { return "MobileMotionBlur"; }
    VolumeParameter<MotionBlurQuality> quality{MotionBlurQuality::Low};
    ClampedFloatParameter threshold{0, 0, 1};
    ClampedFloatParameter intensity{0, 0, 2};

    bool IsActive() const { return intensity.value > 0; }
    bool IsTileCompatible() const { return false; }

    // The volume stack's blend step: the other's overridden values, weighted.
    void Override(const MobileMotionBlur& from, float weight) {
        if (from.quality.overrideState) quality.Interp(from.quality.value, weight);
        if (from.threshold.overrideState) threshold.Interp(from.threshold.value, weight);
        if (from.intensity.overrideState) intensity.Interp(from.intensity.value, weight);
    }
};

} // namespace zq
