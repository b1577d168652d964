/*
 * Feeds short texts to FastJson::Deserialize and checks the value built, or the exception type
 * raised, for records, collections, arrays, enumerations and engine values. The exception type
 * matters as much as the throw: text that breaks off gives JsonOutOfRangeError, broken syntax
 * JsonFormatError, and a text or number in place of a record JsonTypeError. Warnings about skipped
 * members are checked through a LogCapture that has to exist before the read. The last two tests
 * write a filled record and read it back, and try the depth limit on nested input.
 */
#include "core/json/tests/json_test_types.h"
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using zq::FastJson;
using zq::MultiArray;

// Null makes an empty optional or pointer, and an empty object leaves the defaults. The kinds
// differ at the separators: a record tolerates a comma before its closing brace, while a list or a
// dictionary does not. The final case runs out of text after a complete value, hence its different
// exception type.
TEST(JsonRecords, NullEmptyAndTrailingComma) {
    EXPECT_FALSE(FastJson::Deserialize<std::optional<jt::AB>>("null").has_value());
    EXPECT_FALSE(FastJson::Deserialize<std::unique_ptr<jt::AB>>(" null"));
    const auto empty = FastJson::Deserialize<jt::AB>("{ }");
    EXPECT_EQ(empty.a, 0);
    EXPECT_EQ(empty.b, "");
    EXPECT_EQ(FastJson::Deserialize<jt::AB>("{\"a\":1,}").a, 1);
    EXPECT_THROW(FastJson::Deserialize<std::vector<std::int32_t>>("[1,]"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("{\"a\":1 \"b\":\"x\"}"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("{a:1}"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("{\"a\" 1}"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("{\"a\":1"), zq::JsonOutOfRangeError);
}

TEST(JsonRecords, UnknownMembersAreSkippedWithAWarning) {
    zq::LogCapture log;
    // The unknown member sits between the known ones and its value holds a comma, so the reader
    // has to skip the whole nested list to find "a" again.
    const auto r = FastJson::Deserialize<jt::AB>("{\"b\":\"x\",\"zz\":[1,2],\"a\":7}");
    EXPECT_EQ(r.a, 7);
    EXPECT_EQ(r.b, "x");
    EXPECT_EQ(log.texts(zq::LogLevel::Warning), std::vector<std::string>{"AB.zz Skipped!"});
}

// Members are matched to fields in any order: the field after the last
// match is only tried first.
TEST(JsonRecords, MembersInAnyOrderFindTheirFields) {
    zq::LogCapture log;
    struct Case {
        const char* text;
        std::int32_t a;
        std::string b;
    } cases[] = {
        {R"({"a":1,"b":"x"})", 1, "x"},
        {R"({"b":"x","a":1})", 1, "x"},
        {R"({"a":1,"a":2,"b":"x","b":"y"})", 2, "y"},
        {R"({"b":"x","zz":0,"a":3,"b":"w"})", 3, "w"},
        {R"({"zz":0,"a":4})", 4, ""},
    };
    for (const auto& c : cases) {
        const auto r = FastJson::Deserialize<jt::AB>(c.text);
        EXPECT_EQ(r.a, c.a) << c.text;
        EXPECT_EQ(r.b, c.b) << c.text;
    }
    // The capture spans all five cases: the two texts with "zz" log one warning each, while
    // repeated or reordered members log none.
    EXPECT_EQ(log.count(zq::LogLevel::Warning), 2u);
}

TEST(JsonRecords, LaterMemberWinsAndFieldsNotGivenKeepDefaults) {
    const auto r = FastJson::Deserialize<jt::Everything>(
        "{\"list\":[\"a\"],\"list\":[\"b\",\"c\"],\"leaf\":{\"v\":1},\"leaf\":{}}");
    // The second list replaces the first instead of adding to it, which would give three items.
    EXPECT_EQ(r.list, (std::vector<std::string>{"b", "c"}));
    ASSERT_TRUE(r.leaf);
    // The second "leaf" starts from a new Leaf: merging into the first would leave v at 1.
    EXPECT_EQ(r.leaf->v, 0);
    EXPECT_EQ(r.i32, 0);
}

TEST(JsonRecords, MemberValuesReplaceNonEmptyDefaults) {
    // Each member named here meets a default that is not empty, so a reader that appended or
    // merged would be caught: dict would keep "a", list would become 1, 2, 3 and set would hold 9
    // as well.
    const auto r = FastJson::Deserialize<jt::WithDefaults>(
        "{\"list\":[3],\"maybe\":null,\"text\":null,\"dict\":{\"b\":2},\"set\":[4],\"leaf\":null,"
        "\"grid\":[[7,8]]}");
    EXPECT_EQ(r.list, (std::vector<std::int32_t>{3}));
    EXPECT_FALSE(r.maybe.has_value());
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.dict, (std::map<std::string, std::int32_t>{{"b", 2}}));
    EXPECT_EQ(r.set, (std::set<std::int32_t>{4}));
    EXPECT_FALSE(r.leaf.has_value());
    EXPECT_EQ(r.grid.dims(), (std::array<std::size_t, 2>{1, 2}));
    EXPECT_EQ(r.untouched, 42);
    // Members the text does not name keep the defaults.
    const auto d = FastJson::Deserialize<jt::WithDefaults>("{}");
    EXPECT_EQ(d.list, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(d.maybe, std::optional<std::string>("preset"));
    EXPECT_EQ(d.dict.size(), 1u);
    ASSERT_TRUE(d.leaf);
    EXPECT_EQ(d.leaf->v, 5);
}

TEST(JsonRecords, BaseFieldsAndMarks) {
    zq::LogCapture log;
    // Excluded from writing only: still read. A base's private field is not
    // a member of the derived record.
    const auto d = FastJson::Deserialize<jt::Derived>(
        "{\"own\":30,\"skipped\":40,\"baseShared\":10,\"basePrivate\":20}");
    EXPECT_EQ(d.own, 30);
    EXPECT_EQ(d.skipped, 40);
    EXPECT_EQ(d.baseShared, 10);
    // The 20 in the text is dropped and the default 2 stays; the warning names Derived, the type
    // being read, not Base, where the field is declared.
    EXPECT_EQ(d.basePrivate, 2);
    EXPECT_TRUE(log.contains("Derived.basePrivate Skipped!"));
}

// A value that is no object at all is a type error, whereas bad syntax after an opening brace is a
// format error. The list case shows that an element's error reaches the caller with its type
// unchanged.
TEST(JsonRecords, NotAnObjectIsATypeError) {
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("\"text\""), zq::JsonTypeError);
    EXPECT_THROW(FastJson::Deserialize<jt::AB>("12"), zq::JsonTypeError);
    EXPECT_THROW(FastJson::Deserialize<std::vector<jt::AB>>("[{},\"x\"]"), zq::JsonTypeError);
}

// Reading ends with the closing brace of the outermost value, so a successful return says nothing
// about what follows it.
TEST(JsonRecords, TextAfterTheValueIsIgnored) {
    EXPECT_EQ(FastJson::Deserialize<jt::AB>("{\"a\":1} garbage ]").a, 1);
}

TEST(JsonRecords, ListsAndNullableTexts) {
    const auto l = FastJson::Deserialize<std::vector<std::optional<std::string>>>("[\"a\",null,\"c\"]");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "a");
    EXPECT_FALSE(l[1].has_value());
    EXPECT_EQ(l[2], "c");
    // Null and "" stay apart in a nullable text; a plain text reads null as "".
    EXPECT_EQ(FastJson::Deserialize<std::optional<std::string>>("\"\""), std::optional<std::string>(""));
    EXPECT_EQ(FastJson::Deserialize<std::optional<std::string>>("null"), std::nullopt);
    EXPECT_EQ(FastJson::Deserialize<std::vector<std::string>>("[\"a\",null]"),
              (std::vector<std::string>{"a", ""}));
    try {
        FastJson::Deserialize<std::vector<std::int32_t>>("[1,null,3]");
        FAIL();
    } catch (const zq::JsonFormatError& e) {
        // The index counts from 0: in [1,null,3] the bracket is at 0, the digit at 1 and the comma
        // at 2, so null begins at 3.
        EXPECT_STREQ(e.what(), "index = 3 text = \"[1,null,3]\"");
    }
    EXPECT_TRUE(FastJson::Deserialize<std::vector<int>>("[ ]").empty());
    EXPECT_THROW(FastJson::Deserialize<std::vector<int>>("[1,"), zq::JsonOutOfRangeError);
    EXPECT_EQ(FastJson::Deserialize<std::vector<std::vector<std::string>>>("[[\"x\"],[]]").size(), 2u);
}

TEST(JsonRecords, SetsCollapseDuplicates) {
    EXPECT_EQ(FastJson::Deserialize<std::set<int>>("[3,1,3,2]"), (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(FastJson::Deserialize<std::unordered_set<std::string>>("[]").empty());
    EXPECT_THROW(FastJson::Deserialize<std::set<int>>("[1;2]"), zq::JsonFormatError);
}

TEST(JsonRecords, Dictionaries) {
    using S2I = std::map<std::string, std::int32_t>;
    using I2S = std::map<std::int32_t, std::string>;
    EXPECT_EQ(FastJson::Deserialize<S2I>("{\"x\":1,\"y\":2}"), (S2I{{"x", 1}, {"y", 2}}));
    // Unlike a record, where the later member wins, a dictionary refuses a repeated key.
    EXPECT_THROW(FastJson::Deserialize<S2I>("{\"x\":1,\"x\":2}"), zq::JsonTypeError);
    EXPECT_THROW(FastJson::Deserialize<S2I>("{null:1}"), zq::JsonTypeError);
    // Integer keys stand bare in this format, the same form the writer produces; a quoted one is
    // refused.
    EXPECT_EQ(FastJson::Deserialize<I2S>("{1:\"a\"}"), (I2S{{1, "a"}}));
    EXPECT_THROW(FastJson::Deserialize<I2S>("{\"1\":\"a\"}"), zq::JsonFormatError);
    EXPECT_TRUE(FastJson::Deserialize<S2I>("{}").empty());
    EXPECT_THROW(FastJson::Deserialize<S2I>("{\"x\":1,}"), zq::JsonFormatError);
    using Groups = std::unordered_map<std::string, std::vector<std::string>>;
    const auto g = FastJson::Deserialize<Groups>("{\"ui\":[\"a\",\"b\"],\"fx\":[]}");
    EXPECT_EQ(g.at("ui").size(), 2u);
}

TEST(JsonRecords, ArraysOfRankTwoAndThree) {
    using A2 = MultiArray<int, 2>;
    const auto square = FastJson::Deserialize<A2>("[[1,2],[3,4]]");
    EXPECT_EQ(square.dims(), (std::array<std::size_t, 2>{2, 2}));
    EXPECT_EQ(square(1, 0), 3);
    // The second dimension is that of the last row; a longer earlier row is
    // refused before anything is stored.
    EXPECT_THROW(FastJson::Deserialize<A2>("[[1,2,3],[4]]"), zq::JsonOutOfRangeError);
    // The last row has two cells, so the result is 2 by 2 and the shorter first row fills only (0,
    // 0).
    const auto ragged = FastJson::Deserialize<A2>("[[1],[2,3]]");
    EXPECT_EQ(ragged.dims(), (std::array<std::size_t, 2>{2, 2}));
    EXPECT_EQ(ragged(0, 0), 1);
    EXPECT_EQ(ragged(0, 1), 0); // left at its default
    EXPECT_EQ(ragged(1, 1), 3);
    EXPECT_EQ(FastJson::Deserialize<A2>("[[],[]]").dims(), (std::array<std::size_t, 2>{2, 0}));
    EXPECT_EQ(FastJson::Deserialize<A2>("[]").size(), 0u);
    EXPECT_THROW(FastJson::Deserialize<A2>("[[1] [2]]"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<A2>("[1,2]"), zq::JsonFormatError);

    using A3 = MultiArray<int, 3>;
    const auto cube = FastJson::Deserialize<A3>("[[[1,2],[3,4]],[[5,6],[7,8]]]");
    EXPECT_EQ(cube.dims(), (std::array<std::size_t, 3>{2, 2, 2}));
    EXPECT_EQ(cube(1, 0, 1), 6);
    EXPECT_EQ(FastJson::Serialize(cube), "[[[1,2],[3,4]],[[5,6],[7,8]]]");
    // Each dimension is taken from the last item at its level: two blocks, two rows in the last
    // block, three cells in its last row, hence 2, 2, 3. The first block has one row, so (0, 1, 2)
    // keeps the default.
    const auto partial = FastJson::Deserialize<A3>("[[[1,2,3]],[[4],[5,6,7]]]");
    EXPECT_EQ(partial.dims(), (std::array<std::size_t, 3>{2, 2, 3}));
    EXPECT_EQ(partial(0, 1, 2), 0);
    EXPECT_EQ(partial(1, 1, 2), 7);

    // Dimensions whose product cannot be held are refused before anything is
    // allocated: eight dimensions of 256 wrap a 64-bit element count to 0.
    std::string huge;
    // Each of the seven outer levels holds 255 empty lists plus the next level, 256 items in all,
    // and the innermost holds 256 numbers. The text stays short while its dimensions multiply to
    // 256 to the power 8, which is 2 to the power 64.
    for (int d = 0; d < 7; ++d) {
        huge += '[';
        for (int i = 0; i < 255; ++i) huge += "[],";
    }
    huge += '[';
    for (int i = 0; i < 256; ++i) huge += i ? ",1" : "1";
    huge += std::string(8, ']');
    using A8 = MultiArray<int, 8>;
    EXPECT_THROW(FastJson::Deserialize<A8>(huge), zq::JsonOutOfRangeError);
    std::array<std::size_t, 8> wraps;
    wraps.fill(256);
    EXPECT_FALSE(A8::elementCount(wraps).has_value());
    EXPECT_THROW(A8{wraps}, std::length_error);
    EXPECT_EQ(A3::elementCount({2, 0, std::size_t(-1)}), std::optional<std::size_t>(0));

    // A product that fits but exceeds the cell limit is refused too: three
    // dimensions of 300 name 27 million cells in a text of a few kilobytes.
    std::string wide;
    for (int d = 0; d < 2; ++d) {
        wide += '[';
        for (int i = 0; i < 299; ++i) wide += "[],";
    }
    wide += '[';
    for (int i = 0; i < 300; ++i) wide += i ? ",1" : "1";
    wide += "]]]";
    EXPECT_THROW(FastJson::Deserialize<A3>(wide), zq::JsonOutOfRangeError);
    zq::JsonOptions tight;
    // The cube has 2 * 2 * 2 = 8 cells: a limit of 7 refuses it and a limit of 8 lets it through,
    // so the limit itself is allowed.
    tight.maxArrayElements = 7;
    EXPECT_THROW(FastJson::Deserialize<A3>("[[[1,2],[3,4]],[[5,6],[7,8]]]", tight), zq::JsonOutOfRangeError);
    tight.maxArrayElements = 8;
    EXPECT_EQ(FastJson::Deserialize<A3>("[[[1,2],[3,4]],[[5,6],[7,8]]]", tight).size(), 8u);

    const auto one = FastJson::Deserialize<MultiArray<std::string, 1>>("[\"a\",\"b\"]");
    EXPECT_EQ(one.length(0), 2u);
    EXPECT_EQ(one(1), "b");
}

// An enumeration may be given as its exact name, a bare number or a number in quotes. Quoted
// numbers may carry a sign, outer spaces or leading zeros, but the whole text has to be used up:
// "2x" is neither a number nor a name.
TEST(JsonRecords, Enumerations) {
    EXPECT_EQ(FastJson::Deserialize<jt::Align>("\"Top\""), jt::Align::Top);
    EXPECT_EQ(FastJson::Deserialize<jt::Align>("2"), jt::Align::Bottom);
    EXPECT_EQ(FastJson::Deserialize<jt::Align>("\"1\""), jt::Align::Middle);
    for (const char* text : {"\"002\"", "\" +2 \"", "\"0\"", "\"-0\""}) // integer text, leading zeros too
        EXPECT_EQ(FastJson::Deserialize<jt::Align>(text),
                  std::string_view(text) == "\"0\"" || std::string_view(text) == "\"-0\"" ? jt::Align::Top
                                                                                          : jt::Align::Bottom)
            << text;
    EXPECT_THROW(FastJson::Deserialize<jt::Align>("\"2x\""), zq::JsonFormatError);
    EXPECT_EQ(FastJson::Deserialize<jt::Align>("9"), static_cast<jt::Align>(9)); // numbers need no name
    EXPECT_THROW(FastJson::Deserialize<jt::Align>("\"Nowhere\""), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<jt::Align>("\"top\""), zq::JsonFormatError); // case matters
    // Names separated by a comma are combined bit by bit: A is 1 and C is 4, giving 5. One unknown
    // name spoils the whole text.
    EXPECT_EQ(FastJson::Deserialize<jt::Bits>("\"A, C\""), static_cast<jt::Bits>(5));
    EXPECT_THROW(FastJson::Deserialize<jt::Bits>("\"A, X\""), zq::JsonFormatError);
}

TEST(JsonRecords, ScalarsAndValueKinds) {
    EXPECT_EQ(FastJson::Deserialize<char16_t>("65"), u'A');
    EXPECT_FLOAT_EQ(FastJson::Deserialize<float>(" 1.5 "), 1.5f);
    EXPECT_DOUBLE_EQ(FastJson::Deserialize<double>("-.5e1"), -5.0);
    EXPECT_TRUE(std::isnan(FastJson::Deserialize<double>("NaN")));
    // Magnitudes outside the range of double become infinity or 0 instead of raising an error.
    EXPECT_EQ(FastJson::Deserialize<double>("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FastJson::Deserialize<double>("1e-400"), 0.0);
    EXPECT_EQ(FastJson::Deserialize<float>("-Infinity"), -std::numeric_limits<float>::infinity());
    // Plain numbers and bool have no null state and no fallback, unlike std::string, which reads
    // null as empty.
    EXPECT_THROW(FastJson::Deserialize<double>("null"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<double>("\"1\""), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<int>("null"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<bool>("null"), zq::JsonFormatError);

    EXPECT_EQ(FastJson::Deserialize<zq::Vector3>("[1, 2 ,3]"), (zq::Vector3{1, 2, 3}));
    EXPECT_EQ(FastJson::Deserialize<zq::Rect>("[1,2,3,4]"), (zq::Rect{1, 2, 3, 4}));
    EXPECT_THROW(FastJson::Deserialize<zq::Vector2>("[1,x]"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<zq::Vector2>("[1,2,3]"), zq::JsonFormatError);
    EXPECT_THROW(FastJson::Deserialize<zq::Color>("null"), zq::JsonFormatError);

    // The first pair of digits is the last channel: 80 goes to the fourth member, then FF, 00, 00
    // to the first three. In the next text zz is not hexadecimal and counts as 0.
    EXPECT_EQ(FastJson::Deserialize<zq::Color32>("\"#80FF0000\""), (zq::Color32{0xFF, 0, 0, 0x80}));
    EXPECT_EQ(FastJson::Deserialize<zq::Color32>("\"#80FFzz00\""), (zq::Color32{0xFF, 0, 0, 0x80}));
    EXPECT_THROW(FastJson::Deserialize<zq::Color32>("\"#80FF00\""), zq::JsonOutOfRangeError);
    EXPECT_THROW(FastJson::Deserialize<zq::Color32>("null"), zq::JsonTypeError);

    EXPECT_EQ(FastJson::Deserialize<zq::json::Hash128>("\"00000001000000020000000300000004\""),
              (zq::json::Hash128{1, 2, 3, 4}));
    EXPECT_EQ(zq::json::ParseHash128("ffffffff0000000a00000000DEADBEEF"),
              (zq::json::Hash128{0xFFFFFFFF, 0xA, 0, 0xDEADBEEF}));
    EXPECT_THROW(zq::json::ParseHash128("0001"), zq::JsonOutOfRangeError);

    EXPECT_EQ(FastJson::Deserialize<zq::DateTime>("\"2024-01-02 03:04:05\""),
              zq::WallClock::fromCivil(2024, 1, 2, 3, 4, 5));
    // Only the one fixed layout passes, and its numbers are checked too: a T as separator, month
    // 13, 29 February in 2023, missing zero padding and hour 24 all fail.
    for (const char* bad : {"\"2024-01-02T03:04:05\"", "\"2024-13-02 03:04:05\"", "\"2023-02-29 00:00:00\"",
                            "\"2024-1-2 3:4:5\"", "\"2024-01-02 24:00:00\""})
        EXPECT_THROW(FastJson::Deserialize<zq::DateTime>(bad), zq::JsonFormatError) << bad;
    // The text carries no weekday; a read date has the one the clock would give it.
    struct DateCase {
        const char* text;
        std::int64_t unixMillis;
    };
    // Times are taken without a zone shift: the first text is exactly 0. The rest cover a leap
    // day, the last day of a leap year and both ends of the four-digit years.
    const DateCase dates[] = {{"\"1970-01-01 00:00:00\"", 0},
                              {"\"2024-02-29 23:59:59\"", 1709251199000},
                              {"\"2024-12-31 12:00:00\"", 1735646400000},
                              {"\"0001-01-01 00:00:00\"", -62135596800000},
                              {"\"9999-12-31 23:59:59\"", 253402300799000}};
    for (const DateCase& c : dates) {
        const zq::DateTime read = FastJson::Deserialize<zq::DateTime>(c.text);
        EXPECT_EQ(read, zq::WallClock::fromUnixMillis(c.unixMillis)) << c.text;
        EXPECT_EQ(FastJson::Serialize(read), c.text);
    }
    const zq::DateTime leapDay = FastJson::Deserialize<zq::DateTime>("\"2024-02-29 23:59:59\"");
    EXPECT_EQ(leapDay.day, 29);
    EXPECT_EQ(leapDay.dayOfWeek, 4); // a Thursday
    // Counted from 1: 31 days of January plus 29.
    EXPECT_EQ(leapDay.dayOfYear, 60);
    EXPECT_THROW(FastJson::Deserialize<zq::DateTime>("null"), zq::JsonTypeError);
}

TEST(JsonRecords, Hooks) {
    // Version reads itself through its own FromJson, which is used for each list element. The
    // parts are integers, so "3.40" gives minor 40, not 4.
    const auto v = FastJson::Deserialize<std::vector<jt::Version>>("[\"1.2\", \"3.40\"]");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].minor, 40);
}

TEST(JsonRecords, RoundTripWriterToReader) {
    jt::Everything e;
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -32768;
    e.u16 = 65535;
    e.i32 = std::numeric_limits<std::int32_t>::min();
    e.u32 = 4294967295u;
    e.i64 = std::numeric_limits<std::int64_t>::min();
    e.u64 = std::numeric_limits<std::uint64_t>::max();
    e.flag = true;
    e.unit = u'\u00e9';
    e.f = 0.25f;
    e.d = -1234.5;
    e.text = "tab\t quote\" slash/ back\\ ctl\x01\x1f del\x7f \xC3\xA9 \xF0\x9F\x98\x80 nul";
    // Added on its own because a NUL inside the literal above would end the text early.
    e.text += '\0';
    e.maybe = "";
    e.list = {"a", "", "c"};
    e.set = {3, -1};
    e.dict = {{"k\"ey", 1}, {"", -2}};
    e.byNumber = {{-5, "m"}, {7, "n"}};
    e.grid = MultiArray<int, 2>({2, 3});
    for (std::size_t i = 0; i < 6; ++i) e.grid.data()[i] = static_cast<int>(i * 10);
    e.cube = MultiArray<int, 3>({2, 1, 2});
    for (std::size_t i = 0; i < 4; ++i) e.cube.data()[i] = static_cast<int>(i + 100);
    e.align = jt::Align::Bottom;
    e.leaf = jt::Leaf{9};
    e.leaves = {jt::Leaf{1}, jt::Leaf{2}};
    e.v2 = {1.5f, -2};
    e.v3 = {1, 2, 3};
    e.v4 = {4, 5, 6, 7};
    e.q = {0, 0.5f, 0, 1};
    e.rect = {1, 2, 3, 4};
    e.color = {1, 0.5f, 0.25f, 1};
    e.color32 = {1, 2, 3, 4};
    e.hash = {0xDEADBEEF, 1, 2, 3};
    e.date = zq::WallClock::fromCivil(1999, 12, 31, 23, 59, 58);

    const std::string text = FastJson::Serialize(e);
    const auto back = FastJson::Deserialize<jt::Everything>(text);
    EXPECT_EQ(back.i8, e.i8);
    EXPECT_EQ(back.u8, e.u8);
    EXPECT_EQ(back.i16, e.i16);
    EXPECT_EQ(back.u16, e.u16);
    EXPECT_EQ(back.i32, e.i32);
    EXPECT_EQ(back.u32, e.u32);
    EXPECT_EQ(back.i64, e.i64);
    EXPECT_EQ(back.u64, e.u64);
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.unit, e.unit);
    // Exact comparison works here because 0.25 and -1234.5 are exact in binary and short in
    // decimal. A third would not survive: the writer gives a float seven digits.
    EXPECT_EQ(back.f, e.f);
    EXPECT_EQ(back.d, e.d);
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.maybe, e.maybe);
    EXPECT_EQ(back.list, e.list);
    EXPECT_EQ(back.set, e.set);
    EXPECT_EQ(back.dict, e.dict);
    EXPECT_EQ(back.byNumber, e.byNumber);
    EXPECT_EQ(back.grid, e.grid);
    EXPECT_EQ(back.cube, e.cube);
    EXPECT_EQ(back.align, e.align);
    ASSERT_TRUE(back.leaf);
    EXPECT_EQ(back.leaf->v, 9);
    ASSERT_EQ(back.leaves.size(), 2u);
    EXPECT_EQ(back.leaves[1].v, 2);
    EXPECT_EQ(back.v2, e.v2);
    EXPECT_EQ(back.v3, e.v3);
    EXPECT_EQ(back.v4, e.v4);
    EXPECT_EQ(back.q, e.q);
    EXPECT_EQ(back.rect, e.rect);
    EXPECT_EQ(back.color, e.color);
    EXPECT_EQ(back.color32, e.color32);
    EXPECT_EQ(back.hash, e.hash);
    EXPECT_EQ(back.date, e.date);
    // Writing the copy again must give the same text, which also covers what is not compared
    // singly, such as leaves[0].
    EXPECT_EQ(FastJson::Serialize(back), text);

    // A lone surrogate read from an escape is written back as the same escape.
    const auto lone = FastJson::Deserialize<std::string>("\"\\uDE00x\"");
    EXPECT_EQ(FastJson::Serialize(lone), "\"\\uDE00x\"");
}

TEST(JsonRecords, NestingLimitOnReading) {
    std::string deep;
    // Each step opens a record and its list of children, so the text nests 300 records and 300
    // lists, 600 levels if both are counted. The next loop closes them from the inside out.
    for (int i = 0; i < 300; ++i) deep += "{\"value\":0,\"children\":[";
    for (int i = 0; i < 300; ++i) deep += "]}";
    EXPECT_THROW(FastJson::Deserialize<jt::Tree>(deep), zq::JsonFormatError);
    zq::JsonOptions roomy;
    roomy.maxDepth = 1000;
    EXPECT_NO_THROW(FastJson::Deserialize<jt::Tree>(deep, roomy));
}

} // namespace
