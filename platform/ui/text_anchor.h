#pragma once

namespace zq {

// Where a text sits in its rectangle, and where a layout group puts its
// children in the free space.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

} // namespace zq
