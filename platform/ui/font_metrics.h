#pragma once
#include <cstdint>

namespace zq {

// The stand-in's font: every font draws with the same metrics, so that text
// sizes are known exactly in tests.
//
// Advance of one character at font size S: S * units / 1000, with units
//   250  space and the narrow marks  i l j . , : ; ! ' |
//   350  f t r
//   800  m w
//   900  M W
//   650  other capitals A-Z
//   500  other small letters a-z
//   550  digits 0-9
//   1000 ideographs and other wide scripts (code points from U+2E80 on)
//   600  everything else
//   0    the zero-width characters U+200B, U+200C, U+200D, U+2060, U+FEFF
// A line is S * 1.2 * lineSpacing high. Bold adds 10% to advances; italics
// change nothing.
struct FontMetrics {
    static int units(char32_t cp);
    static float advance(char32_t cp, float size, bool bold = false) {
        return size * static_cast<float>(units(cp)) / 1000.0f * (bold ? 1.1f : 1.0f);
    }
    static float lineHeight(float size, float lineSpacing = 1) { return size * 1.2f * lineSpacing; }
    // Wide-script characters may start a new line anywhere.
    static bool breaksAnywhere(char32_t cp) { return cp >= 0x2E80; }
};

} // namespace zq
