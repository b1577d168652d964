#include "core/json/json_parser.h"

#include "core/json/json_writer.h"

#include <algorithm>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// UTF-16 units contributed by the byte at i: a lead byte stands for the first
// unit of its character; a four-byte character's second unit (the low
// surrogate) is counted at its first continuation byte, so a position in the
// middle of such a character counts as UTF-16 would.
int unitsAt(std::string_view s, std::size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (!isContinuation(b)) return 1;
    return (i > 0 && static_cast<unsigned char>(s[i - 1]) >= 0xF0) ? 1 : 0;
}

std::int32_t unitsBefore(std::string_view s, std::size_t end) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < end && i < s.size(); ++i) n += unitsAt(s, i);
    return n;
}

// Byte position of the character holding UTF-16 unit `unit` (snapped back to
// the character's first byte), or the text's end.
std::size_t byteOfUnit(std::string_view s, std::int32_t unit, bool snapForward) {
    std::int32_t cum = 0;
    std::size_t lastBoundary = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool boundary = !isContinuation(static_cast<unsigned char>(s[i]));
        if (boundary) {
            if (cum >= unit) return (snapForward || cum == unit) ? i : lastBoundary;
            lastBoundary = i;
        }
        cum += unitsAt(s, i);
    }
    return (snapForward || cum <= unit) ? s.size() : lastBoundary;
}

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimWhite(std::string_view s) {
    while (!s.empty() && FastJson::IsWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && FastJson::IsWhiteSpace(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::size_t FastJson::Utf16Length(std::string_view s) {
    return static_cast<std::size_t>(unitsBefore(s, s.size()));
}

bool FastJson::IsNumberText(std::string_view s) {
    s = trimWhite(s);
    if (s == "NaN" || s == "Infinity" || s == "-Infinity") return true;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

std::int32_t FastJson::JsonParser::count() const { return unitsBefore(jsonText_, pos_); }

std::int32_t FastJson::JsonParser::textLength() const { return unitsBefore(jsonText_, jsonText_.size()); }

std::string FastJson::JsonParser::GetExceptionText_() const {
    const std::int32_t c = count();
    const std::int32_t length = textLength();
    const std::int32_t start = std::max<std::int32_t>(0, c - 5);
    const std::int32_t windowLength = std::min<std::int32_t>(10, length - start);
    const std::size_t from = byteOfUnit(jsonText_, start, false);
    const std::size_t to = std::max(from, byteOfUnit(jsonText_, start + windowLength, true));
    std::string out = "index = ";
    out += std::to_string(c);
    out += " text = \"";
    out.append(jsonText_.substr(from, to - from));
    out += '"';
    return out;
}

void FastJson::JsonParser::Skip_() {
    while (pos_ < jsonText_.size() && !IsJsonSeparator(jsonText_[pos_])) ++pos_;
}

std::string_view FastJson::JsonParser::ReadToken() {
    Trim();
    const std::size_t start = pos_;
    Skip_();
    return jsonText_.substr(start, pos_ - start);
}

bool FastJson::JsonParser::ReadIfNull_() {
    if (jsonText_.size() - pos_ >= 4 && jsonText_.compare(pos_, 4, "null") == 0) {
        pos_ += 4;
        return true;
    }
    return false;
}

void FastJson::JsonParser::throwPastEnd() const { throw CreateOutOfRangeException(); }

void FastJson::JsonParser::readSpecifyCharSlow(char expected) {
    for (;;) {
        char c = Read();
        if (c == expected) return;
        if (IsWhiteSpace(c) && !End()) continue;
        // The message counts the offending unit as read; for a multi-byte
        // character that is its first UTF-16 unit.
        std::string msg = "failed read char '";
        msg += expected;
        msg += "'. ";
        msg += GetExceptionText_();
        throw JsonFormatError(msg);
    }
}

std::optional<std::string> FastJson::JsonParser::ReadString() {
    auto v = ReadStringView();
    if (!v) return std::nullopt;
    return std::string(*v);
}

std::optional<std::string_view> FastJson::JsonParser::ReadStringView() {
    char c = PeekWithTrim();
    if (c != '"') {
        if (c == 'n' && ReadIfNull_()) return std::nullopt;
        throw CreateFormatException();
    }
    ++pos_;
    const std::size_t n = jsonText_.size();
    {
        const std::size_t start = pos_;
        std::size_t i = pos_;
#if defined(__SSE2__)
        // Sixteen bytes a step up to the first quote or backslash.
        const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\');
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(jsonText_.data() + i));
            const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash)));
            if (m != 0) {
                i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(m)));
                break;
            }
            i += 16;
        }
#endif
        while (i < n && jsonText_[i] != '"' && jsonText_[i] != '\\') ++i;
        if (i < n && jsonText_[i] == '"') {
            pos_ = i + 1;
            return jsonText_.substr(start, i - start);
        }
    }
    subStringBuilder_.clear();
    for (;;) {
        const std::size_t start = pos_;
        while (pos_ < n && jsonText_[pos_] != '"' && jsonText_[pos_] != '\\') ++pos_;
        subStringBuilder_.append(jsonText_.data() + start, pos_ - start);
        c = Read(); // at the end of the text: the out-of-range failure
        if (c == '"') return std::string_view(subStringBuilder_);
        if (End()) throw CreateFormatException();
        const char letter = jsonText_[pos_++];
        if (letter == 'u') {
            readUnicodeEscape();
        } else if (char decoded = DecodeEscape(letter)) {
            subStringBuilder_ += decoded;
        } else {
            // Not one of the known escapes: the letter stands for itself (the
            // rest of a multi-byte character follows as plain text).
            subStringBuilder_ += letter;
        }
    }
}

void FastJson::JsonParser::readUnicodeEscape() {
    const std::size_t afterU = pos_;
    const std::size_t n = jsonText_.size();
    std::uint32_t value = 0;
    int units = 0;
    std::uint32_t trailingLow = 0;
    while (units < 4) {
        if (pos_ >= n) {
            pos_ = afterU;
            throw CreateFormatException();
        }
        auto b = static_cast<unsigned char>(jsonText_[pos_]);
        if (b < 0x80) {
            value = value * 16 + static_cast<std::uint32_t>(HexToInt(static_cast<char>(b)));
            ++pos_;
            ++units;
            continue;
        }
        // A non-ASCII character is no hex digit (it counts as 0). A four-byte
        // character is two UTF-16 units; when only one is still wanted, its
        // low surrogate follows the escape as a plain unit.
        const std::size_t len = std::min(utf8Length(b), n - pos_);
        std::uint32_t cp = 0;
        if (len == 4) {
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(jsonText_[pos_ + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(jsonText_[pos_ + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(jsonText_[pos_ + 3]) & 0x3Fu);
        }
        pos_ += len;
        if (len == 4 && units <= 2) {
            value *= 256;
            units += 2;
        } else {
            value *= 16;
            units += 1;
            if (len == 4) trailingLow = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        }
    }
    appendUnit(value);
    if (trailingLow) appendUnit(trailingLow);
}

void FastJson::JsonParser::appendUnit(std::uint32_t u) {
    std::string& b = subStringBuilder_;
    if (u < 0x80) {
        b += static_cast<char>(u);
    } else if (u < 0x800) {
        b += static_cast<char>(0xC0 | (u >> 6));
        b += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Each escape yields one UTF-16 unit; a low surrogate right after a
        // high one completes the pair, so the UTF-8 text holds the character.
        // A surrogate left alone is kept in the generalised (WTF-8) form and
        // is written back as the same escape.
        if (u >= 0xDC00 && u <= 0xDFFF && b.size() >= 3) {
            auto b0 = static_cast<unsigned char>(b[b.size() - 3]);
            auto b1 = static_cast<unsigned char>(b[b.size() - 2]);
            auto b2 = static_cast<unsigned char>(b[b.size() - 1]);
            if (b0 == 0xED && b1 >= 0xA0 && b1 <= 0xAF) {
                std::uint32_t high = 0xD000 | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
                std::uint32_t cp = 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00);
                b.resize(b.size() - 3);
                b += static_cast<char>(0xF0 | (cp >> 18));
                b += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                b += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                b += static_cast<char>(0x80 | (cp & 0x3F));
                return;
            }
        }
        b += static_cast<char>(0xE0 | (u >> 12));
        b += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        b += static_cast<char>(0x80 | (u & 0x3F));
    }
}

template <class F>
F FastJson::JsonParser::readReal() {
    Trim();
    const std::size_t start = pos_;
    const char* const end = jsonText_.data() + jsonText_.size();
    const char* p = jsonText_.data() + pos_;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Plain decimal text is converted in place; what from_chars and the
    // token's grammar might disagree on (NaN, Infinity, out of range, stray
    // characters) takes the token path, which gives the same value or failure.
    if (p < end && (IsDigit(*p) || *p == '.')) {
        F value{};
        const auto r = std::from_chars(p, end, value, std::chars_format::general);
        if (r.ec == std::errc()) {
            const char* q = r.ptr;
            while (q < end && IsWhiteSpace(*q)) ++q;
            if (q == end || IsJsonSeparator(*q)) {
                pos_ = static_cast<std::size_t>(q - jsonText_.data());
                return negative ? -value : value;
            }
        }
    }
    pos_ = start;
    if constexpr (std::is_same_v<F, float>) return json::parseFloat(ReadToken());
    else return json::parseDouble(ReadToken());
}

float FastJson::JsonParser::ReadFloat() { return readReal<float>(); }
double FastJson::JsonParser::ReadDouble() { return readReal<double>(); }

bool FastJson::JsonParser::ReadBool() {
    const char c = ReadWithTrim();
    std::string_view rest;
    bool result;
    if (c == 'f') {
        rest = "alse";
        result = false;
    } else if (c == 't') {
        rest = "rue";
        result = true;
    } else {
        throw CreateFormatException();
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (pos_ + i >= jsonText_.size()) throw CreateOutOfRangeException();
        if (jsonText_[pos_ + i] != rest[i]) throw CreateFormatException();
    }
    pos_ += rest.size();
    return result;
}

void FastJson::JsonParser::SkipValue() {
    const char c = PeekWithTrim();
    switch (c) {
    case '"':
        ReadStringView();
        return;
    case '[': {
        Nest nest(*this);
        ++pos_;
        if (PeekWithTrim() == ']') {
            ++pos_;
            return;
        }
        for (;;) {
            SkipValue();
            const char d = ReadWithTrim();
            if (d == ',') continue;
            if (d == ']') return;
            throw CreateFormatException();
        }
    }
    case '{': {
        Nest nest(*this);
        ++pos_;
        if (PeekWithTrim() == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            SkipValue(); // the key, of any kind
            char d = ReadWithTrim();
            if (d == ':') { // a lone key without ':' is tolerated
                SkipValue();
                d = ReadWithTrim();
            }
            if (d == ',') continue;
            if (d == '}') return;
            throw CreateFormatException();
        }
    }
    case 't':
    case 'f': {
        const std::string_view token = trimWhite(ReadToken());
        if (!equalsIgnoreCase(token, "true") && !equalsIgnoreCase(token, "false"))
            throw CreateFormatException();
        return;
    }
    case 'n': {
        Trim();
        // The first unit that is not part of "null" is the format error; only
        // a text that ends inside the word reads past its end.
        for (char expected : std::string_view("null"))
            if (Read() != expected) throw CreateFormatException();
        return;
    }
    default:
        if (!IsNumberText(ReadToken())) throw CreateFormatException();
        return;
    }
}

} // namespace zq
