/*
 * Pins down how the JSON parser's cursor moves over a text: what each read returns, which kind of
 * error it raises, and where it leaves the cursor. Most tests build a parser on a short literal,
 * make the call through run, which turns the exception into an Outcome, and then compare the value
 * and the remaining text. The tables hold one text per row, and value and rest are compared only
 * in rows expected to succeed. Later tests check the direct float and double reads against the
 * token route through parseFloat and parseDouble, and check which strings are views of the source
 * text.
 */
#include "core/json/fast_json.h"
#include "core/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using zq::FastJson;
using Parser = zq::FastJson::JsonParser;

enum class Outcome { Ok, Format, Overflow, OutOfRange };

// Maps the parser's three error types to a value that EXPECT_EQ can compare. An exception of
// another type is not caught here, so it escapes and fails the test instead of passing for one of
// the known outcomes.
Outcome run(const std::function<void()>& f) {
    try {
        f();
        return Outcome::Ok;
    } catch (const zq::JsonFormatError&) {
        return Outcome::Format;
    } catch (const zq::JsonOverflowError&) {
        return Outcome::Overflow;
    } catch (const zq::JsonOutOfRangeError&) {
        return Outcome::OutOfRange;
    }
}

TEST(JsonParser, CharacterClasses) {
    for (int c = 0; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(FastJson::IsWhiteSpace(ch), c <= 0x20) << c;
        EXPECT_EQ(FastJson::IsDigit(ch), c >= '0' && c <= '9') << c;
        EXPECT_EQ(FastJson::IsJsonSeparator(ch), ch == ']' || ch == '}' || ch == ':' || ch == ',') << c;
    }
    // Where char is signed this byte is negative, so a plain "<= 0x20" comparison would wrongly
    // take it for white space.
    EXPECT_FALSE(FastJson::IsWhiteSpace('\x80'));
    EXPECT_EQ(FastJson::HexToInt('7'), 7);
    EXPECT_EQ(FastJson::HexToInt('b'), 11);
    EXPECT_EQ(FastJson::HexToInt('F'), 15);
    EXPECT_EQ(FastJson::HexToInt('G'), 0);
    EXPECT_EQ(FastJson::HexToInt('z'), 0);
}

TEST(JsonParser, PeekReadTrimAndEnd) {
    Parser p(" \x01\t x");
    EXPECT_EQ(p.Peek(), ' ');
    EXPECT_EQ(p.PeekWithTrim(), 'x'); // every unit up to U+0020 is white space
    // PeekWithTrim moves the cursor for good: it passed the four leading units and stands on the
    // 'x' without having consumed it.
    EXPECT_EQ(p.count(), 4);
    EXPECT_EQ(p.Read(), 'x');
    EXPECT_TRUE(p.End());
    p.Trim(); // stops at the end
    EXPECT_EQ(run([&] { p.Peek(); }), Outcome::OutOfRange);
    EXPECT_EQ(run([&] { p.Read(); }), Outcome::OutOfRange);
    EXPECT_EQ(run([&] { p.ReadWithTrim(); }), Outcome::OutOfRange);
    Parser empty("");
    EXPECT_EQ(run([&] { empty.PeekWithTrim(); }), Outcome::OutOfRange);
}

TEST(JsonParser, ReadTokenKeepsTrailingSpaceAndStopsOnSeparator) {
    // Leading space is dropped, but the token runs up to the separator, so the space before '}'
    // stays in it. Code that converts the token has to trim it, as parseNumber does.
    Parser p("  12.5 }");
    EXPECT_EQ(p.ReadToken(), "12.5 ");
    EXPECT_EQ(p.Peek(), '}');
    Parser q("abc");
    EXPECT_EQ(q.ReadToken(), "abc");
    EXPECT_TRUE(q.End());
}

TEST(JsonParser, ReadIfNull) {
    Parser three("nul");
    EXPECT_FALSE(three.ReadIfNull_());
    // A failed match must leave the cursor where it was, so that the caller can try another kind
    // of value from the same place.
    EXPECT_EQ(three.count(), 0);
    Parser extra("nullx");
    EXPECT_TRUE(extra.ReadIfNull_());
    // Only the four letters are matched; what follows them is left for the next read to judge.
    EXPECT_EQ(extra.Peek(), 'x');
    Parser spaced("  null");
    EXPECT_TRUE(spaced.ReadIfNull());
    EXPECT_TRUE(spaced.End());
    Parser other("nil ");
    EXPECT_FALSE(other.ReadIfNull());
    EXPECT_EQ(other.Peek(), 'n');
}

TEST(JsonParser, ReadSpecifyCharMessage) {
    Parser p("{\"a\" 1}");
    p.ReadSpecifyChar('{');
    EXPECT_EQ(p.ReadString(), "a");
    try {
        p.ReadSpecifyChar(':');
        FAIL() << "no error";
    } catch (const zq::JsonFormatError& e) {
        // The cursor stands at 4 after the string, skips the space and consumes the '1' before
        // failing, so the index is 6, one past the offending character. The window starts five
        // units earlier, at index 1, and so leaves out the brace.
        EXPECT_STREQ(e.what(), "failed read char ':'. index = 6 text = \"\"a\" 1}\"");
    }
    Parser spaced("   :");
    spaced.ReadSpecifyChar(':');
    EXPECT_TRUE(spaced.End());
    Parser onlySpace("  ");
    // Running out of text while looking for a given character is a format error, unlike Peek and
    // Read, which report out of range.
    EXPECT_EQ(run([&] { onlySpace.ReadSpecifyChar(':'); }), Outcome::Format);
}

TEST(JsonParser, PositionsCountUtf16Units) {
    // é is one unit, the emoji two; the window is at most ten units, five before.
    Parser p("[\"\xC3\xA9\xF0\x9F\x98\x80\", x]");
    p.ReadSpecifyChar('[');
    EXPECT_EQ(p.ReadString(), "\xC3\xA9\xF0\x9F\x98\x80");
    p.ReadSpecifyChar(',');
    EXPECT_EQ(p.count(), 7);
    EXPECT_EQ(p.textLength(), 10);
    // Index 7 less five is unit 2, the é, and from there the window runs to the end at unit 10.
    // Had bytes been counted, the index would be larger and the window could cut a character in
    // two.
    EXPECT_EQ(p.GetExceptionText_(), "index = 7 text = \"\xC3\xA9\xF0\x9F\x98\x80\", x]\"");
    Parser start("abc");
    EXPECT_EQ(start.GetExceptionText_(), "index = 0 text = \"abc\"");
    Parser longer("0123456789abcdef");
    for (int i = 0; i < 8; ++i) longer.Read();
    // Eight units read put the start at 3, and ten units from there end with 'c'.
    EXPECT_EQ(longer.GetExceptionText_(), "index = 8 text = \"3456789abc\"");
}

// An empty value stands for the JSON null, which ReadString reports as no string at all, distinct
// from the empty string. In failing rows it is not compared.
struct StringCase {
    const char* text;
    Outcome outcome;
    std::optional<std::string> value;
};

TEST(JsonParser, ReadStringTable) {
    const StringCase cases[] = {
        {"\"abc\"", Outcome::Ok, "abc"},
        {"  \"\"", Outcome::Ok, ""},
        {"null", Outcome::Ok, std::nullopt},
        {"nullx", Outcome::Ok, std::nullopt},
        {"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", Outcome::Ok, "a\"b\\c/d\b\f\n\r\t"},
        {"\"\\u00e9\"", Outcome::Ok, "\xC3\xA9"},
        {"\"\\u00G1\"", Outcome::Ok, "\x01"},                    // G counts as 0
        {"\"\\uD83D\\uDE00\"", Outcome::Ok, "\xF0\x9F\x98\x80"}, // the two units form the pair
        {"\"\\uD83D\"", Outcome::Ok, "\xED\xA0\xBD"},            // a lone unit is kept as it is
        {"\"raw\x01\tctl\"", Outcome::Ok, "raw\x01\tctl"},       // raw control units pass
        {"\"\\q\"", Outcome::Ok, "q"},                           // unknown escape: the letter
        {"\"\xE4\xB8\xAD\"", Outcome::Ok, "\xE4\xB8\xAD"},
        {"\"abc", Outcome::OutOfRange, std::nullopt}, // unterminated
        {"\"abc\\", Outcome::Format, std::nullopt},   // backslash last
        {"\"ab\\u12", Outcome::Format, std::nullopt}, // ends inside \u
        {"\"ab\\u", Outcome::Format, std::nullopt},
        {"abc", Outcome::Format, std::nullopt},
        {"nul", Outcome::Format, std::nullopt},
        {"12", Outcome::Format, std::nullopt},
        {"", Outcome::OutOfRange, std::nullopt},
    };
    for (const auto& c : cases) {
        Parser p(c.text);
        std::optional<std::string> got;
        EXPECT_EQ(run([&] { got = p.ReadString(); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
}

TEST(JsonParser, UnicodeEscapeErrorLeavesCursorBehindU) {
    Parser p("\"ab\\u12");
    try {
        p.ReadString();
        FAIL();
    } catch (const zq::JsonFormatError& e) {
        // The four hex digits are not consumed unless all are there, so the cursor stays at 5,
        // just behind the 'u' at index 4.
        EXPECT_STREQ(e.what(), "index = 5 text = \"\"ab\\u12\"");
    }
}

TEST(JsonParser, ReadBoolTable) {
    struct Case {
        const char* text;
        Outcome outcome;
        bool value;
    } cases[] = {
        {" \n true", Outcome::Ok, true},     {"false", Outcome::Ok, false},
        {"truex", Outcome::Ok, true},        {"True", Outcome::Format, false},
        {"tru", Outcome::OutOfRange, false}, {"fals", Outcome::OutOfRange, false},
        {"txue", Outcome::Format, false},    {"1", Outcome::Format, false},
        {"", Outcome::OutOfRange, false},
    };
    for (const auto& c : cases) {
        Parser p(c.text);
        // Starts as the opposite of the expected value, so a read that returned nothing useful
        // could not pass by chance.
        bool got = !c.value;
        EXPECT_EQ(run([&] { got = p.ReadBool(); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    Parser rest("truex");
    rest.ReadBool();
    EXPECT_EQ(rest.Peek(), 'x'); // what follows the word is not examined
}

template <class T>
struct IntCase {
    const char* text;
    Outcome outcome;
    T value;
    const char* rest; // what the cursor has left, for Ok cases
};

// Runs each row on a fresh parser. The type argument selects the ReadInteger instance, so the same
// row layout serves every width.
template <class T>
void checkInts(std::initializer_list<IntCase<T>> cases) {
    for (const auto& c : cases) {
        Parser p(c.text);
        T got{};
        EXPECT_EQ(run([&] { got = p.ReadInteger<T>(); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(got, c.value) << c.text;
            // offset() indexes the text as substr does, in bytes, whereas count() in the tests
            // above counts UTF-16 units.
            EXPECT_EQ(p.jsonText().substr(p.offset()), c.rest) << c.text;
        }
    }
}

TEST(JsonParser, ReadInt32Range) {
    // Reading stops at the first character that cannot continue the integer and leaves it: "1.5"
    // gives 1 with ".5" left. A leading zero ends the number at once, so "007" gives 0 and leaves
    // "07". The nine- and ten-digit rows lie around the length at which an int32 can first
    // overflow.
    checkInts<std::int32_t>({
        {"2147483647", Outcome::Ok, 2147483647, ""},
        {"-2147483648", Outcome::Ok, INT32_MIN, ""},
        {"2147483648", Outcome::Overflow, 0, ""},
        {"-2147483649", Outcome::Overflow, 0, ""},
        {"99999999999", Outcome::Overflow, 0, ""},
        {"12345678901234", Outcome::Overflow, 0, ""},
        {"+12", Outcome::Ok, 12, ""},
        {"  -7,", Outcome::Ok, -7, ","},
        {"- 12", Outcome::Format, 0, ""},
        {"007", Outcome::Ok, 0, "07"},
        {"-0", Outcome::Ok, 0, ""},
        {"1.5", Outcome::Ok, 1, ".5"},
        {"1e3", Outcome::Ok, 1, "e3"},
        {"\"1\"", Outcome::Format, 0, ""},
        {"null", Outcome::Format, 0, ""},
        {"-", Outcome::OutOfRange, 0, ""},
        {"", Outcome::OutOfRange, 0, ""},
        {"999999999]", Outcome::Ok, 999999999, "]"},
        {"1000000000}", Outcome::Ok, 1000000000, "}"},
    });
}

TEST(JsonParser, ReadIntegersOfEveryWidth) {
    // The negative limit is one further from zero than the positive one, so -128 must pass where
    // 128 overflows.
    checkInts<std::int8_t>({{"127", Outcome::Ok, 127, ""},
                            {"-128", Outcome::Ok, -128, ""},
                            {"128", Outcome::Overflow, 0, ""},
                            {"-129", Outcome::Overflow, 0, ""},
                            {"99", Outcome::Ok, 99, ""},
                            {"1000", Outcome::Overflow, 0, ""}});
    // Unsigned reads refuse a minus sign as a format error, not an overflow, even for "-0" below;
    // a plus sign is accepted.
    checkInts<std::uint8_t>({{"255", Outcome::Ok, 255, ""},
                             {"256", Outcome::Overflow, 0, ""},
                             {"1000", Outcome::Overflow, 0, ""},
                             {"-1", Outcome::Format, 0, ""},
                             {"+1", Outcome::Ok, 1, ""}});
    checkInts<std::int16_t>({{"32767", Outcome::Ok, 32767, ""},
                             {"-32768", Outcome::Ok, -32768, ""},
                             {"32768", Outcome::Overflow, 0, ""},
                             {"-32769", Outcome::Overflow, 0, ""}});
    checkInts<std::uint16_t>({{"65535", Outcome::Ok, 65535, ""},
                              {"65536", Outcome::Overflow, 0, ""},
                              {"-0", Outcome::Format, 0, ""}});
    // 5000000000 wraps to 705032704 in 32 bits, which is more than the 500000000 held before the
    // last digit, so a check that only looks for a shrinking value would miss this overflow.
    checkInts<std::uint32_t>({{"4294967295", Outcome::Ok, 4294967295u, ""},
                              {"4294967296", Outcome::Overflow, 0, ""},
                              {"5000000000", Outcome::Overflow, 0, ""}});
    checkInts<std::int64_t>({{"9223372036854775807", Outcome::Ok, INT64_MAX, ""},
                             {"-9223372036854775808", Outcome::Ok, INT64_MIN, ""},
                             {"9223372036854775808", Outcome::Overflow, 0, ""},
                             {"-9223372036854775809", Outcome::Overflow, 0, ""}});
    checkInts<std::uint64_t>({{"18446744073709551615", Outcome::Ok, UINT64_MAX, ""},
                              {"18446744073709551616", Outcome::Overflow, 0, ""},
                              {"20000000000000000000", Outcome::Overflow, 0, ""},
                              {"184467440737095516150", Outcome::Overflow, 0, ""}});
}

TEST(JsonParser, OverflowMessageIsTakenPastTheFirstExtraDigit) {
    Parser p("[2147483648]");
    p.Read();
    try {
        p.ReadInt32();
        FAIL();
    } catch (const zq::JsonOverflowError& e) {
        // The digits fill indexes 1 to 10, so the cursor at 11 is just past the tenth digit, the
        // one that takes the value over the limit.
        EXPECT_STREQ(e.what(), "index = 11 text = \"83648]\"");
    }
    Parser q("123456789012");
    try {
        q.ReadInt32();
        FAIL();
    } catch (const zq::JsonOverflowError& e) {
        // The first ten digits, 1234567890, still fit an int32; it is the presence of an eleventh
        // that overflows, reported with the cursor right after the tenth.
        EXPECT_STREQ(e.what(), "index = 10 text = \"6789012\"");
    }
}

TEST(JsonParser, SkipValueTable) {
    // Skipping is stricter than reading for words: "truex" fails here although ReadBool accepts
    // it. Numbers, true and false also take the space after them, while a closing bracket leaves
    // it, as the rest column shows. "[1 2]" fails because the token runs to the next separator,
    // and "1 2" is not number text.
    struct Case {
        const char* text;
        Outcome outcome;
        const char* rest;
    } cases[] = {
        {"{\"a\":[1,{\"b\":null}],\"c\":\"x\"}", Outcome::Ok, ""},
        {"{ \"k\" , \"j\" }", Outcome::Ok, ""}, // lone keys are tolerated
        {"[ ]  ,", Outcome::Ok, "  ,"},
        {"{}", Outcome::Ok, ""},
        {"[[[[]]],[{}]]", Outcome::Ok, ""},
        {"tRUE]", Outcome::Ok, "]"}, // case ignored after a lower-case first letter
        {"false ,", Outcome::Ok, ","},
        {"True", Outcome::Format, ""}, // T goes to the number branch
        {"truex", Outcome::Format, ""},
        {"null,", Outcome::Ok, ","},
        {"nulx", Outcome::Format, ""},
        {"nul", Outcome::OutOfRange, ""},
        {"nx", Outcome::Format, ""}, // fails at the first unit not of "null"
        {"[nx]", Outcome::Format, ""},
        {"-1.5e+3 ]", Outcome::Ok, "]"},
        {".5", Outcome::Ok, ""},
        {"5.", Outcome::Ok, ""},
        {"+1", Outcome::Ok, ""},
        {"NaN", Outcome::Ok, ""},
        {"-Infinity", Outcome::Ok, ""},
        {"1e", Outcome::Format, ""},
        {".", Outcome::Format, ""},
        {"[1 2]", Outcome::Format, ""},
        {"[1,]", Outcome::Format, ""},
        {"{\"a\":1,}", Outcome::Format, ""},
        {"[1,", Outcome::OutOfRange, ""},
        {"[1", Outcome::OutOfRange, ""},
        {"{\"a\" 1}", Outcome::Format, ""},
        {"\"abc", Outcome::OutOfRange, ""},
        {"", Outcome::OutOfRange, ""},
        {"]", Outcome::Format, ""},
    };
    for (const auto& c : cases) {
        Parser p(c.text);
        EXPECT_EQ(run([&] { p.SkipValue(); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(p.jsonText().substr(p.offset()), c.rest) << c.text;
        }
    }
}

TEST(JsonParser, NestingLimit) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    {
        // The parser reads the caller's buffer, so the text is kept in a named string that
        // outlives it; a temporary would be gone before SkipValue runs.
        const std::string text = nested(512);
        Parser p(text);
        EXPECT_EQ(run([&] { p.SkipValue(); }), Outcome::Ok);
    }
    {
        // The default limit is 512 levels, and one more already fails even though the brackets are
        // balanced.
        const std::string text = nested(513);
        Parser p(text);
        EXPECT_EQ(run([&] { p.SkipValue(); }), Outcome::Format);
    }
    {
        // Input this deep must end in an ordinary format error at the limit, long before recursion
        // could exhaust the stack.
        const std::string text(200000, '[');
        Parser p(text);
        EXPECT_EQ(run([&] { p.SkipValue(); }), Outcome::Format);
    }
    {
        const std::string text = nested(10);
        // The second argument replaces the default limit: ten levels against nine.
        Parser p(text, 9);
        EXPECT_EQ(run([&] { p.SkipValue(); }), Outcome::Format);
    }
}

TEST(JsonParser, NumberText) {
    // Space is allowed around the number but not within it, and one digit on either side of the
    // point is enough. "007" is valid text here even though ReadInteger stops after its first
    // zero.
    for (const char* yes :
         {"0", " -1 ", "+1.5", "1.", ".5", "1e5", "1E-5", "1.5e+10", "NaN", " Infinity", "-Infinity ", "007"})
        EXPECT_TRUE(FastJson::IsNumberText(yes)) << yes;
    // The words are matched exactly, in case and sign: "nan" and "+Infinity" are refused while
    // "-Infinity" is accepted.
    for (const char* no :
         {"", " ", "-", ".", "e5", "1e", "1e+", "1 2", "nan", "+Infinity", "0x10", "1.5.5", "--1", "true"})
        EXPECT_FALSE(FastJson::IsNumberText(no)) << no;
}

} // namespace

namespace {

// The one-pass number read gives what parsing the whole token gives: the same
// value, the same failure, the cursor at the same place.
TEST(JsonParser, NumbersAtTheCursorMatchTheTokenPath) {
    // Some entries sit at the edges of a type: 3.4028236e38 overflows a float but not a double,
    // and 16777217 is 2^24 + 1, which a float cannot hold and rounds to 16777216.
    const char* texts[] = {
        "1.5",   " -2.25 ,", "+0.5]", "-0",           "007",      ".5",   "5.",       "1e3",
        "1E-3}", "2.5e+2 ",  "1e400", "-1e400",       "1e-400",   "NaN",  "Infinity", "-Infinity",
        "inf",   "nan",      "1.5x",  "1.5 2",        "1e",       "--1",  "+",        "",
        ",",     "0x10",     "1_0",   "3.4028236e38", "16777217", "0.1:",
    };
    for (const char* text : texts) {
        // Each route gets its own parser on the same text, so neither can disturb the other's
        // cursor.
        auto compare = [&](auto fast, auto slow, const char* kind) {
            Parser a(text), b(text);
            decltype(fast(a)) x{}, y{};
            const Outcome oa = run([&] { x = fast(a); });
            const Outcome ob = run([&] { y = slow(b); });
            EXPECT_EQ(oa, ob) << kind << " " << text;
            // After a failure x and y still hold their initial zeros and there is nothing to
            // compare beyond the outcomes.
            if (oa != Outcome::Ok || ob != Outcome::Ok) return;
            // NaN is unequal to itself and its bits may vary, so it is tested by kind. Other
            // values are compared byte by byte, because == would let -0 pass for 0.
            if (std::isnan(y)) EXPECT_TRUE(std::isnan(x)) << kind << " " << text;
            else
                EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0)
                    << kind << " " << text << ": " << x << " vs " << y;
            // ReadToken takes the space after a number, so the direct read has to do the same: for
            // " -2.25 ," both must stop on the comma.
            EXPECT_EQ(a.offset(), b.offset()) << kind << " " << text;
        };
        compare([](Parser& p) { return p.ReadFloat(); },
                [](Parser& p) { return zq::json::parseFloat(p.ReadToken()); }, "float");
        compare([](Parser& p) { return p.ReadDouble(); },
                [](Parser& p) { return zq::json::parseDouble(p.ReadToken()); }, "double");
    }
}

// A string without escapes is viewed in the text itself, so it outlives later
// string reads; one with escapes is decoded.
TEST(JsonParser, PlainStringsAreViewsOfTheText) {
    const std::string text = R"(["plain","with \"escape\"","",  "tail"])";
    Parser p(text);
    p.ReadSpecifyChar('[');
    const std::string_view plain = *p.ReadStringView();
    p.ReadSpecifyChar(',');
    const std::string_view escaped = *p.ReadStringView();
    // Checked before the next string read, since only views into the text are relied on after
    // later reads; plain is deliberately compared at the end.
    EXPECT_EQ(escaped, "with \"escape\"");
    p.ReadSpecifyChar(',');
    const std::string_view empty = *p.ReadStringView();
    p.ReadSpecifyChar(',');
    const std::string_view tail = *p.ReadStringView();
    p.ReadSpecifyChar(']');
    EXPECT_EQ(plain, "plain");
    // The same address, not just equal characters, proves that nothing was copied: the content
    // starts at offset 2, after the bracket and the quote.
    EXPECT_EQ(plain.data(), text.data() + 2);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(tail, "tail");
    EXPECT_EQ(tail.data(), text.data() + text.find("tail"));
}

} // namespace
