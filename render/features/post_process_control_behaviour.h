#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <memory>

namespace zq {

class Texture;
class VolumeProfile;

// The post-processing values one clip steers towards. A value of an effect
// the source profile lacks stays zero (no texture, a clear colour, 0).
struct PostProcessControlBehaviour {
    bool init = false;
    Color vig_color{0, 0, 0, 0};
    Vector2 vig_center{0, 0};
    float vig_intensity = 0;
    float vig_smoothness = 0;
    std::shared_ptr<Texture> cl_texture;
    float cl_contribution = 0;
    float cbb_threshold = 0;
    float cbb_softKeen = 0;
    float cbb_intensity = 0;
    float cbb_scatter = 0;
    float postExposure = 0;
    float contrast = 0;
    Color colorFilter{0, 0, 0, 0};
    float hueShift = 0;
    float saturation = 0;

    // Takes the values of the profile's vignette, colour lookup, circle
    // bloom and colour adjustments, and marks them taken.
    void Capture(const VolumeProfile& profile);
};

} // namespace zq
