/*
 * Converts between UTF-8 bytes and code points. Decoding takes the sequence length from the lead
 * byte and swaps bad bytes for U+FFFD one at a time; encoding passes each code point to append,
 * which adds to the caller's string. Nothing is kept between calls.
 */
#include "platform/ui/utf8.h"

namespace zq::utf8 {

std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is caught here, before the loop below reads
        // past it. A one-byte character never enters, since i is already below the size.
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + 0 * static_cast<std::size_t>(n == 0)) {
            if (n != 0) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        char32_t cp = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is dropped, so C3 41 gives U+FFFD and then the letter A.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

void append(char32_t c, std::string& o) {
    if (c < 0x80) o += static_cast<char>(c);
    else if (c < 0x800) {
        o += static_cast<char>(0xC0 | (c >> 6));
        o += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        o += static_cast<char>(0xE0 | (c >> 12));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (c >> 18));
        o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view s) {
    std::string o;
    for (char32_t c : s) append(c, o);
    return o;
}

} // namespace zq::utf8
