/*
 * Trims blanks, takes one optional sign and gathers the digits in 64 bits, so that the range can
 * be checked before narrowing.
 */
#include "resources/update/decimal_text.h"

#include <limits>

namespace zq {

namespace {
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
} // namespace

std::optional<std::int32_t> parseDecimalInt32(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    // A sign with no digits after it is no number.
    if (b == e) return std::nullopt;
    std::int64_t v = 0;
    for (std::size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked at each digit, so long input can't overflow v. The extra 1 lets 2147483648
        // through, which is valid only when negative.
        if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) v = -v;
    // Refuses "2147483648" but accepts "-2147483648".
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

} // namespace zq
