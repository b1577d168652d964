/*
 * Fixes the exact text that FastJson::Serialize produces, comparing whole strings so that field
 * order, separators, escapes and number formats are all covered. The text goes beyond strict JSON:
 * integer dictionary keys stand bare, and NaN and the infinities are written as words. Sample
 * records come from the shared test types, and a small template makes numbered arrays for the rank
 * tests. Writing deeper than the depth limit in JsonOptions raises JsonWriteError.
 */
#include "core/json/tests/json_test_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using zq::FastJson;
using zq::MultiArray;

TEST(JsonWriter, RecordsWriteTheirFieldsInOrder) {
    EXPECT_EQ(FastJson::Serialize(jt::Simple{5, std::nullopt, 1.5f}), "{\"a\":5,\"b\":null,\"c\":1.5}");
    EXPECT_EQ(FastJson::Serialize(std::optional<jt::Simple>{}), "null");
    // Own fields first, then the base's non-private ones; an excluded field
    // leaves no stray comma.
    EXPECT_EQ(FastJson::Serialize(jt::Derived{}), "{\"own\":3,\"last\":5,\"baseShared\":1}");
    // Written as itself, Base includes the field marked Private; only the derived type above
    // leaves it out.
    EXPECT_EQ(FastJson::Serialize(jt::Base{}), "{\"baseShared\":1,\"basePrivate\":2}");
    EXPECT_EQ(FastJson::Serialize(jt::FirstExcluded{}), "{\"shown\":2,\"alsoShown\":3}");
}

// The slash is escaped, and so are DEL and the units beyond it, with uppercase hexadecimal digits.
// U+1F600 shows how a pair arises: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D
// and lower ten bits 0x200 give DE00.
TEST(JsonWriter, StringEscapes) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"\t\"/\xC3\xA9\x7F", "\"\\t\\\"\\/\\u00E9\\u007F\""},
        {"a\\b", "\"a\\\\b\""},
        {"\b\f\n\r", "\"\\b\\f\\n\\r\""},
        {std::string("\x01\x1F\0", 3), "\"\\u0001\\u001F\\u0000\""}, // other control units as \u00XX
        {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},                  // one escape per UTF-16 unit
        {"\xED\xA0\xBD", "\"\\uD83D\""},                             // a lone surrogate as read
        {"\xFF", "\"\\uFFFD\""},                                     // not UTF-8
        {"plain ~", "\"plain ~\""},
    };
    for (const auto& c : cases) EXPECT_EQ(FastJson::Serialize(c.in), c.out) << c.in;
}

TEST(JsonWriter, Scalars) {
    EXPECT_EQ(FastJson::Serialize(u'A'), "65");
    EXPECT_EQ(FastJson::Serialize(std::int8_t{-128}), "-128");
    EXPECT_EQ(FastJson::Serialize(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(FastJson::Serialize(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(FastJson::Serialize(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FastJson::Serialize(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(FastJson::Serialize(0), "0");
    EXPECT_EQ(FastJson::Serialize(true), "true");
    EXPECT_EQ(FastJson::Serialize(0.1), "0.1");
    // A float gets seven significant digits at most, so 123456789 below is rounded to
    // 1.234568E+08.
    EXPECT_EQ(FastJson::Serialize(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(FastJson::Serialize(0.0001), "0.0001");
    // Plain notation ends between 0.0001 and 0.00001; the exponent has a sign and at least two
    // digits.
    EXPECT_EQ(FastJson::Serialize(0.00001), "1E-05");
    EXPECT_EQ(FastJson::Serialize(123456789.0f), "1.234568E+08");
    EXPECT_EQ(FastJson::Serialize(1e300), "1E+300");
    EXPECT_EQ(FastJson::Serialize(100.0), "100");
    EXPECT_EQ(FastJson::Serialize(std::nan("")), "NaN");
    EXPECT_EQ(FastJson::Serialize(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(FastJson::Serialize(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(JsonWriter, EngineValueKinds) {
    EXPECT_EQ(FastJson::Serialize(zq::Vector2{1, 2.5f}), "[1,2.5]");
    EXPECT_EQ(FastJson::Serialize(zq::Vector3{1, 2, 3}), "[1,2,3]");
    EXPECT_EQ(FastJson::Serialize(zq::Vector4{-1, 0.25f, 0, 8}), "[-1,0.25,0,8]");
    EXPECT_EQ(FastJson::Serialize(zq::Quaternion{0, 0, 0, 1}), "[0,0,0,1]");
    EXPECT_EQ(FastJson::Serialize(zq::Rect{1, 2, 30, 40}), "[1,2,30,40]");
    EXPECT_EQ(FastJson::Serialize(zq::Color{1, 0.5f, 0, 1}), "[1,0.5,0,1]");
    // The fourth channel is written first: 44, then 11, 22, 33.
    EXPECT_EQ(FastJson::Serialize(zq::Color32{0x11, 0x22, 0x33, 0x44}), "\"#44112233\"");
    EXPECT_EQ(FastJson::Serialize(zq::json::Hash128{1, 2, 3, 4}), "\"00000001000000020000000300000004\"");
    EXPECT_EQ(zq::json::Hash128ToString({0xDEADBEEF, 0, 0, 0xA}), "DEADBEEF00000000000000000000000A");
    // Milliseconds are not part of the text form.
    EXPECT_EQ(FastJson::Serialize(zq::WallClock::fromCivil(2024, 1, 2, 3, 4, 5, 678)),
              "\"2024-01-02 03:04:05\"");
}

TEST(JsonWriter, Collections) {
    EXPECT_EQ(FastJson::Serialize(std::map<std::int32_t, std::string>{{1, "x"}}), "{1:\"x\"}");
    EXPECT_EQ(FastJson::Serialize(std::map<std::string, int>{}), "{}");
    EXPECT_EQ(FastJson::Serialize(std::vector<int>{}), "[]");
    EXPECT_EQ(FastJson::Serialize(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(FastJson::Serialize(std::set<std::string>{"b", "a"}), "[\"a\",\"b\"]");
    // std::vector<bool> yields proxy objects instead of bool references, yet its elements have to
    // come out as true and false all the same.
    EXPECT_EQ(FastJson::Serialize(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(FastJson::Serialize(std::vector<std::optional<std::string>>{"a", std::nullopt}),
              "[\"a\",null]");
}

// Numbers the cells from 1 in storage order, so the expected texts show the last index running
// fastest: 2 by 2 gives [[1,2],[3,4]].
template <std::size_t R>
MultiArray<int, R> counting(std::array<std::size_t, R> dims) {
    MultiArray<int, R> a(dims);
    for (std::size_t i = 0; i < a.size(); ++i) a.data()[i] = static_cast<int>(i + 1);
    return a;
}

TEST(JsonWriter, ArraysOfAnyRank) {
    EXPECT_EQ(FastJson::Serialize(counting<1>({3})), "[1,2,3]");
    EXPECT_EQ(FastJson::Serialize(counting<1>({0})), "[]");
    EXPECT_EQ(FastJson::Serialize(counting<2>({2, 2})), "[[1,2],[3,4]]");
    EXPECT_EQ(FastJson::Serialize(counting<2>({1, 3})), "[[1,2,3]]");
    // Empty dimensions have forms of their own: no rows still gives one empty list, two empty rows
    // give two, and a zero in the middle of rank three gives null.
    EXPECT_EQ(FastJson::Serialize(counting<2>({0, 3})), "[[]]");
    EXPECT_EQ(FastJson::Serialize(counting<2>({2, 0})), "[[],[]]");
    EXPECT_EQ(FastJson::Serialize(counting<3>({2, 2, 2})), "[[[1,2],[3,4]],[[5,6],[7,8]]]");
    EXPECT_EQ(FastJson::Serialize(counting<3>({1, 2, 3})), "[[[1,2,3],[4,5,6]]]");
    EXPECT_EQ(FastJson::Serialize(counting<3>({2, 0, 2})), "null");
    EXPECT_EQ(FastJson::Serialize(counting<4>({1, 1, 2, 1})), "[[[[1],[2]]]]");
}

TEST(JsonWriter, Enumerations) {
    EXPECT_EQ(FastJson::Serialize(jt::Align::Top), "\"Top\"");
    // A value without a name is written as its number in quotes, a form the reader accepts.
    // Unnamed has no ZQ_JSON_ENUM list, so even Zero comes out as a number.
    EXPECT_EQ(FastJson::Serialize(static_cast<jt::Align>(7)), "\"7\"");
    EXPECT_EQ(FastJson::Serialize(jt::Unnamed::Zero), "\"0\"");
    zq::JsonOptions byValue;
    // This option drops names and quotes alike.
    byValue.enumSerializationMethod = zq::EnumSerializationMethod::UnderlyingValue;
    EXPECT_EQ(FastJson::Serialize(jt::Align::Bottom, byValue), "2");
}

TEST(JsonWriter, HooksAndNesting) {
    EXPECT_EQ(FastJson::Serialize(std::vector<jt::Version>{{1, 2}}), "[\"1.2\"]");
    jt::Tree t;
    t.value = 1;
    t.children.push_back(std::make_unique<jt::Tree>());
    t.children.push_back(nullptr);
    EXPECT_EQ(FastJson::Serialize(t), "{\"value\":1,\"children\":[{\"value\":0,\"children\":[]},null]}");

    // Deeper than the limit is refused, never a stack overflow.
    jt::Tree deep;
    jt::Tree* at = &deep;
    // Builds a chain in which each node is owned by the one before. The pointer stays valid
    // because the nodes live on the heap, apart from the vectors that point to them.
    for (int i = 0; i < 600; ++i) {
        at->children.push_back(std::make_unique<jt::Tree>());
        at = at->children.back().get();
    }
    EXPECT_THROW(FastJson::Serialize(deep), zq::JsonWriteError);
    zq::JsonOptions roomy;
    roomy.maxDepth = 2000;
    EXPECT_NO_THROW(FastJson::Serialize(deep, roomy));
}

} // namespace
