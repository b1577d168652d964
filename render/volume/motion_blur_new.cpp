/*
 * Blends another instance's motion blur settings into this one in place.
 */
#include "render/volume/motion_blur_new.h"

#include <algorithm>

namespace zq {

const char* MotionBlurNew::typeName() const { return "MotionBlurNew"; }

void MotionBlurNew::Override(const MotionBlurNew& from, float weight) {
    const float t = std::clamp(weight, 0.0f, 1.0f);
    intensity = std::clamp(intensity + (from.intensity - intensity) * t, 0.0f, 1.0f);
    // Blended without limits: 0.05 toward 0.25 at weight 0.5 gives 0.15.
    clamp += (from.clamp - clamp) * t;
    if (t <= 0) return;
    quality = from.quality;
    interations = std::clamp(from.interations, 1, kMaxInterations);
}

} // namespace zq
