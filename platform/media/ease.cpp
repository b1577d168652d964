/*
 * Turns a linear progress fraction into an eased one, with one closed formula per curve. The input
 * is clamped first, so a caller may run past its duration and still get the end value, which is 1
 * to float rounding. A value outside the enum gets the clamped input back, as Linear does.
 */
#include "platform/media/ease.h"

#include <algorithm>
#include <cmath>

namespace zq {

float evaluateEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = 3.14159265358979f;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    // Overshoots on purpose: t = 0.5 gives about 1.088, so callers must not assume a result within
    // 0..1.
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::OutBounce: {
        const float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1 / d1) return n1 * t * t;
        if (t < 2 / d1) {
            // Centres t on this bounce, whose parabola then bottoms out at 0.75.
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1) {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    }
    return t;
}

} // namespace zq
