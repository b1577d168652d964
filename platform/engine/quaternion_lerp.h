#pragma once
#include "platform/engine/math.h"

namespace zq {

// The normalized component-wise interpolation from a to b (the short way
// round) by t, not clamped: t below 0 or above 1 swings past the ends.
Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t);

} // namespace zq
