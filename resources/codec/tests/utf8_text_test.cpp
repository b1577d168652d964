/*
 * Runs one table of byte strings through toValidUtf8, then counts code points in the repaired
 * result, so each replacement character counts as one.
 */
#include "resources/codec/utf8_text.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Utf8Text, IllFormedSequencesBecomeReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
        std::size_t codePoints;
    };
    // The 35-character row passes a whole 32-byte step before its last three bytes are read
    // singly. The "a\xFF" literal is split because a following 'b' would be taken into the hex
    // escape. The last row puts a cut-off lead byte right after an eight-byte step.
    const Case cases[] = {
        {"", "", 0},
        {"plain ascii text, longer than eight", "plain ascii text, longer than eight", 35},
        {"h\xC3\xA9", "h\xC3\xA9", 2},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},
        {"a\xFF"
         "b",
         "a" + R + "b", 3},
        {"\xC3", R, 1},     // cut short at the end
        {"\xE2\x9C", R, 1}, // maximal subpart: one replacement
        {"\xE2\x9C"
         "abc",
         R + "abc", 4},
        {"\xC0\xAF", R + R, 2},                 // overlong lead byte
        {"\xED\xA0\x80", R + R + R, 3},         // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R, 4}, // above U+10FFFF
        {"\x80\x80", R + R, 2},                 // stray continuation bytes
        {"12345678\xE9", "12345678" + R, 9},
    };
    for (const auto& c : cases) {
        const std::string got = toValidUtf8(c.in);
        EXPECT_EQ(got, c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(utf8CodePoints(got), c.codePoints) << testing::PrintToString(c.in);
    }
}

} // namespace
} // namespace zq
