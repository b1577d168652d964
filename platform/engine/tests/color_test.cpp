/*
 * Checks the conversions between byte and float colours and the parsing of HTML colour texts. Byte
 * colours go to floats and back, single floats go through the red channel to a byte, and parsed
 * texts are turned back into bytes so that they compare exactly.
 */
#include "platform/engine/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using zq::Color;
using zq::Color32;

TEST(Color, BytesToFloatsAndBackAreExactForEveryByte) {
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        // Green runs against red and never equals it, so swapped channels would fail for every v.
        const Color32 c{b, static_cast<std::uint8_t>(255 - v), 0, 255};
        const Color f = zq::toColor(c);
        EXPECT_FLOAT_EQ(f.r, v / 255.0f);
        EXPECT_FLOAT_EQ(f.a, 1.0f);
        EXPECT_EQ(zq::toColor32(f), c) << v;
    }
}

TEST(Color, FloatsOutsideTheUnitRangeAndNaNClampToBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        std::uint8_t out;
    };
    // Values are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, while 0.499
    // gives 127.245 and so 127.
    const Case cases[] = {{-0.5f, 0},  {0.0f, 0}, {0.5f, 128}, {0.499f, 127}, {1.0f, 255},
                          {7.0f, 255}, {nan, 0},  {inf, 255},  {-inf, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(zq::toColor32(Color{c.in, 0, 0, 0}).r, c.out) << c.in;
    }
}

TEST(Color, EqualityComparesEveryChannel) {
    EXPECT_EQ((Color{1, 0.5f, 0, 1}), (Color{1, 0.5f, 0, 1}));
    EXPECT_NE((Color{1, 0.5f, 0, 1}), (Color{1, 0.5f, 0, 0}));
    EXPECT_EQ((Color32{1, 2, 3, 4}), (Color32{1, 2, 3, 4}));
    EXPECT_NE((Color32{1, 2, 3, 4}), (Color32{1, 2, 4, 4}));
    EXPECT_EQ(Color32{}, (Color32{0, 0, 0, 0}));
}

} // namespace

#include "platform/engine/color_utility.h"

#include <optional>

namespace zq {
namespace {

TEST(ColorUtility, HtmlColourTextsInTheirFourLengthsAndByName) {
    struct Case {
        const char* text;
        std::optional<Color32> want;
    };
    // A short digit counts twice: #f80 reads as ff, 88, 00, which is 255, 136, 0. Without alpha
    // digits alpha is 255. Names are case-sensitive, so "Red" is refused.
    const Case cases[] = {
        {"#FF8000", Color32{255, 128, 0, 255}}, {"#ff800080", Color32{255, 128, 0, 128}},
        {"#f80", Color32{255, 136, 0, 255}},    {"#f808", Color32{255, 136, 0, 136}},
        {"red", Color32{255, 0, 0, 255}},       {"grey", Color32{128, 128, 128, 255}},
        {"#12345", std::nullopt},               {"#GG0000", std::nullopt},
        {"Red", std::nullopt},                  {"", std::nullopt},
        {"FF0000", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = ColorUtility::TryParseHtmlString(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(toColor32(*got), *c.want) << c.text;
        }
    }
}

} // namespace
} // namespace zq
