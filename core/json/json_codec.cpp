/*
 * Converts colours, 128-bit hashes and dates between their quoted text forms and their values, and
 * holds the throwing and logging helpers that the codec templates call. On reading, requiredString
 * takes a non-null string from the cursor; colours and hashes then go through toUnits and are
 * addressed by unit index, while dates are matched byte by byte against a fixed pattern. The
 * writers append straight to the JsonWriter's output string. No state is kept here between calls.
 */
#include "core/json/json_codec.h"

namespace zq::json {

void warnSkipped(std::string_view record, std::string_view member) {
    std::string line;
    // The extra 10 covers the dot (1) and " Skipped!" (9), so the line needs no second allocation.
    line.reserve(record.size() + member.size() + 10);
    line.append(record).append(".").append(member).append(" Skipped!");
    EngineLog::instance().warning(line);
}

void failKey(const FastJson::JsonParser& p, std::string_view why) {
    throw JsonTypeError("dictionary key " + std::string(why) + ", " + p.GetExceptionText_());
}

void failNotRecord(std::string_view record, std::string_view found) {
    throw JsonTypeError("expected an object for " + std::string(record) + ", found \"" + std::string(found) +
                        "\"");
}

namespace {

// The string as UTF-16 units: the colour and hash forms address units by index.
std::u16string toUnits(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence. One cut off by the end of the text is
        // taken as a single unit with the byte's own value, so s[i + k] below stays in range.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + len > s.size()) len = 1;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        // From 0x10000 up a code point becomes a surrogate pair and counts as two units: U+1F600
        // less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

// The range test must come before the narrowing cast: U+0141 cut to one byte would be 0x41, 'A',
// and count as 10 instead of 0.
int hexUnit(char16_t u) { return u < 0x80 ? FastJson::HexToInt(static_cast<char>(u)) : 0; }

std::string requiredString(FastJson::JsonParser& p, std::string_view what) {
    auto s = p.ReadString();
    if (!s) throw JsonTypeError("null where " + std::string(what) + " is expected, " + p.GetExceptionText_());
    return *std::move(s);
}

void appendHex(std::string& out, std::uint32_t v, int digits) {
    // Highest digit first: 0x2A with 2 digits is shifted by 4 for '2', then by 0 for 'A'.
    for (int i = digits - 1; i >= 0; --i) out += "0123456789ABCDEF"[(v >> (4 * i)) & 0xF];
}

void appendTwo(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

} // namespace

void writeColor32(JsonWriter& w, const Color32& c) {
    std::string& o = w.out();
    o += "\"#";
    appendHex(o, c.a, 2);
    appendHex(o, c.r, 2);
    appendHex(o, c.g, 2);
    appendHex(o, c.b, 2);
    o += '"';
}

Color32 readColor32(FastJson::JsonParser& p) {
    const std::u16string u = toUnits(requiredString(p, "a colour"));
    // Units 1 to 8 are used, so 9 is the least length. "#FF102030" gives a = 255, r = 16, g = 32,
    // b = 48; units after the ninth are ignored.
    if (u.size() < 9) throw JsonOutOfRangeError("colour text shorter than 9 units, " + p.GetExceptionText_());
    auto pair = [&](std::size_t i) {
        return static_cast<std::uint8_t>(hexUnit(u[i]) * 16 + hexUnit(u[i + 1]));
    };
    Color32 c;
    c.a = pair(1);
    c.r = pair(3);
    c.g = pair(5);
    c.b = pair(7);
    return c;
}

void writeHash128(JsonWriter& w, const Hash128& h) {
    std::string& o = w.out();
    o += '"';
    o += FastJsonHash128ToString(h);
    o += '"';
}

std::string FastJsonHash128ToString(const Hash128& h) {
    std::string s;
    s.reserve(32);
    appendHex(s, h.m_u32_0, 8);
    appendHex(s, h.m_u32_1, 8);
    appendHex(s, h.m_u32_2, 8);
    appendHex(s, h.m_u32_3, 8);
    return s;
}

Hash128 parseHash128(std::string_view text) {
    const std::u16string u = toUnits(text);
    if (u.size() < 32) throw JsonOutOfRangeError("hash text shorter than 32 units");
    std::uint32_t words[4] = {};
    // Word g takes units 8g to 8g + 7. Eight hex digits fill 32 bits exactly, so multiplying by 16
    // pushes nothing out.
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 8; ++k)
            words[g] = words[g] * 16 + static_cast<std::uint32_t>(hexUnit(u[g * 8 + k]));
    return {words[0], words[1], words[2], words[3]};
}

Hash128 readHash128(FastJson::JsonParser& p) { return parseHash128(requiredString(p, "a hash")); }

void writeDate(JsonWriter& w, const DateTime& d) {
    std::string& o = w.out();
    o += '"';
    // The year goes out as two pairs: 2024 gives 20 and 24, and 5 gives "0005".
    appendTwo(o, d.year / 100);
    appendTwo(o, d.year % 100);
    o += '-';
    appendTwo(o, d.month);
    o += '-';
    appendTwo(o, d.day);
    o += ' ';
    appendTwo(o, d.hour);
    o += ':';
    appendTwo(o, d.minute);
    o += ':';
    appendTwo(o, d.second);
    o += '"';
}

DateTime parseDate(std::string_view s) {
    auto fail = [&]() -> DateTime {
        throw JsonFormatError("the text \"" + std::string(s) + "\" is not a date of the form " +
                              std::string(FastJson::DATE_FORMAT));
    };
    constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    // The length is compared first, so that the loop and the fixed offsets below can index the
    // text freely.
    if (s.size() != pattern.size()) return fail();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (pattern[i] == 'd' ? !FastJson::IsDigit(s[i]) : s[i] != pattern[i]) return fail();
    }
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = 0; i < len; ++i) v = v * 10 + (s[at + i] - '0');
        return v;
    };
    DateTime d;
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    d.hour = num(11, 2);
    d.minute = num(14, 2);
    d.second = num(17, 2);
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // The month is tested before it indexes days, since || stops at the first failure. February in
    // a leap year allows 28 + 1 = 29.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > days[d.month - 1] + (d.month == 2 && leap ? 1 : 0) || d.hour > 23 || d.minute > 59 ||
        d.second > 59)
        return fail();
    // The text has no weekday; working it out keeps a read date equal to the clock's own.
    return WallClock::fromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second);
}

DateTime readDate(FastJson::JsonParser& p) { return parseDate(requiredString(p, "a date")); }

} // namespace zq::json
