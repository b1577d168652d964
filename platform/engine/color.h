#pragma once
#include <cmath>
#include <cstdint>

namespace zq {

// A colour of four floats, nominally each in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A colour of four bytes.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

constexpr Color toColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

namespace color_detail {
// Clamped to [0, 1] and rounded to the nearest byte; NaN becomes 0 rather
// than an undefined float-to-integer conversion.
inline std::uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}
} // namespace color_detail

inline Color32 toColor32(Color c) {
    using color_detail::toByte;
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

} // namespace zq
