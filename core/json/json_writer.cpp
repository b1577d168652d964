/*
 * Turns numbers and UTF-8 strings into JSON text, and number text back into float or double. The
 * two number overloads differ only in the digit count they pass to appendGeneralNumber, and string
 * sends whatever is not plain ASCII through appendUnitEscape, so its output is pure ASCII. The
 * writing functions append to the caller's string and keep no state of their own. parseFloat and
 * parseDouble share parseNumber, which checks the shape of the text before converting and settles
 * out-of-range values through magnitudeOf.
 */
#include "core/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zq {

namespace json {

void appendGeneralNumber(std::string& out, double v, int precision) {
    // NaN and the infinities are written as bare words, the same spellings that parseNumber
    // matches.
    if (std::isnan(v)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    // In the text of a finite number the only letter is the exponent mark, so 1e+20 becomes 1E+20
    // and nothing else changes.
    for (char* p = buf; p != r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    out.append(buf, r.ptr);
}

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && FastJson::IsWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && FastJson::IsWhiteSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal exponent of the first significant digit, for telling an overflow
// from an underflow when the conversion reports the value out of range.
long magnitudeOf(std::string_view s) {
    std::size_t i = 0;
    long lead = 0;
    bool seenNonZero = false, afterPoint = false;
    long exponent = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') {
            afterPoint = true;
        } else if (FastJson::IsDigit(c)) {
            if (!seenNonZero && c != '0') seenNonZero = true;
            if (!afterPoint && seenNonZero) ++lead;
            // Zeros between the point and the first non-zero digit lower the result: "0.001" gives
            // -2, while "1e400" gives 1 + 400 = 401.
            if (afterPoint && !seenNonZero) --lead;
        } else if (c == 'e' || c == 'E') {
            long e = 0;
            bool neg = false;
            std::size_t j = i + 1;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
            // The cap keeps a very long exponent from overflowing long; only the sign of the final
            // sum matters to the caller.
            for (; j < s.size(); ++j) e = std::min<long>(e * 10 + (s[j] - '0'), 1000000);
            exponent = neg ? -e : e;
            break;
        }
    }
    return lead + exponent;
}

template <class F>
F parseNumber(std::string_view token) {
    std::string_view s = trimmed(token);
    // This test comes first because from_chars would also take spellings such as "inf" and "nan",
    // which are not number text here.
    if (!FastJson::IsNumberText(s))
        throw JsonFormatError("the text \"" + std::string(token) + "\" is not a number");
    if (s == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<F>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
    bool negative = false;
    // from_chars accepts no leading '+', so the sign is taken off here and applied at the end,
    // which also gives "-0" its negative zero and "-1e400" its negative infinity.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    F value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars leaves value untouched in this case and does not say which end was passed, so the
    // magnitude decides between infinity and zero.
    if (r.ec == std::errc::result_out_of_range) {
        value = magnitudeOf(s) > 0 ? std::numeric_limits<F>::infinity() : F(0);
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        throw JsonFormatError("the text \"" + std::string(token) + "\" is not a number");
    }
    return negative ? -value : value;
}

char hexDigit(unsigned v) { return "0123456789ABCDEF"[v & 0xF]; }

void appendUnitEscape(std::string& out, std::uint32_t unit) {
    const char esc[6] = {'\\',          'u', hexDigit(unit >> 12), hexDigit(unit >> 8), hexDigit(unit >> 4),
                         hexDigit(unit)};
    out.append(esc, 6);
}

} // namespace

float parseFloat(std::string_view token) { return parseNumber<float>(token); }
double parseDouble(std::string_view token) { return parseNumber<double>(token); }

} // namespace json

// Widening is exact but exposes the float's error, 0.1f being about 0.10000000149; seven digits
// round that back to 0.1.
void JsonWriter::number(float v) { json::appendGeneralNumber(out_, static_cast<double>(v), 7); }
void JsonWriter::number(double v) { json::appendGeneralNumber(out_, v, 15); }

void JsonWriter::string(std::string_view s) {
    out_ += '"';
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain printable ASCII goes through in runs.
        const std::size_t start = i;
        while (i < n) {
            auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '/') break;
            ++i;
        }
        out_.append(s.data() + start, i - start);
        if (i >= n) break;
        auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out_.append("\\\"");
            ++i;
            continue;
        case '\\':
            out_.append("\\\\");
            ++i;
            continue;
        case '/':
            out_.append("\\/");
            ++i;
            continue;
        case '\b':
            out_.append("\\b");
            ++i;
            continue;
        case '\f':
            out_.append("\\f");
            ++i;
            continue;
        case '\n':
            out_.append("\\n");
            ++i;
            continue;
        case '\r':
            out_.append("\\r");
            ++i;
            continue;
        case '\t':
            out_.append("\\t");
            ++i;
            continue;
        default:
            break;
        }
        if (c < 0x80) { // other control characters and U+007F
            json::appendUnitEscape(out_, c);
            ++i;
            continue;
        }
        // A UTF-8 sequence (lone surrogates in their generalised form too),
        // written as one escape per UTF-16 unit. A byte that starts no valid
        // sequence stands for U+FFFD.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        std::uint32_t cp = 0xFFFD;
        // The length test keeps the loop below inside the string, and lead bytes from 0xF5 up
        // could only encode values beyond U+10FFFF.
        bool valid = len != 0 && i + len <= n && c < 0xF5;
        if (valid) {
            cp = len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
            for (std::size_t k = 1; k < len; ++k) {
                auto b = static_cast<unsigned char>(s[i + k]);
                if ((b & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (b & 0x3Fu);
            }
            static constexpr std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms: C0 80 decodes to 0, below the two-byte minimum of 0x80.
            if (valid && (cp < minimum[len] || cp > 0x10FFFF)) valid = false;
        }
        if (!valid) {
            json::appendUnitEscape(out_, 0xFFFD);
            // Only one byte is passed over, so a cut-off E4 B8 at the end yields two U+FFFD
            // escapes.
            ++i;
            continue;
        }
        // Two units are needed here: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give
        // D83D and lower ten DE00.
        if (cp >= 0x10000) {
            json::appendUnitEscape(out_, 0xD800 + ((cp - 0x10000) >> 10));
            json::appendUnitEscape(out_, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            json::appendUnitEscape(out_, cp);
        }
        i += len;
    }
    out_ += '"';
}

} // namespace zq
