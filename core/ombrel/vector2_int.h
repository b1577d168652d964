#pragma once

namespace zq::OmbrelEng {

// A whole-number pair (an image's direction).
struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

} // namespace zq::OmbrelEng
