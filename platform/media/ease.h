#pragma once

namespace zq {

// Easing curves: each maps 0..1 to the eased fraction. A tween that names
// none uses OutQuad (fast start, slow end).
enum class Ease {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutQuart,
    // Three falling bounces after the first arrival, the last ending at 1.
    OutBounce
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluateEase(Ease e, float t);

} // namespace zq
