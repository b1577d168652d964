/*
 * Checks and repairs UTF-8 in two layers. One helper judges the single sequence at a position, and
 * the other skips over ASCII in wide steps and calls the first only where a step meets a high bit.
 * Validation asks whether the first bad position is the end, and repair starts from that same
 * position, so valid text is never rebuilt.
 */
#include "resources/codec/utf8_text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq {
namespace {

// Length of the well-formed sequence at s[i], or 0 with `bad` set to the length
// of its maximal ill-formed subpart (at least 1).
std::size_t sequenceAt(const unsigned char* s, std::size_t n, std::size_t i, std::size_t& bad) {
    const unsigned char b = s[i];
    std::size_t len;
    // Range of the second byte, narrowed below for four lead bytes: E0 and F0 exclude overlong
    // forms, ED excludes surrogates and F4 excludes values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        else if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        else if (b == 0xF4) hi = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= n) {
            bad = k;
            return 0;
        }
        const unsigned char c = s[i + k];
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (c < l || c > h) {
            // The offending byte is not counted, as it may start a sequence of its own: E2 9C 'a'
            // gives 2 and 'a' is read next, while ED A0 80 gives 1 for each of its three bytes.
            bad = k;
            return 0;
        }
    }
    return len;
}

// Returns the index where the first ill-formed sequence starts, or n if there is none. Between
// steps i rests on a sequence boundary, which sequenceAt relies on.
std::size_t firstInvalid(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Most server text is ASCII: skip it 64 bytes a step (one mask of
        // the top bits of four 16-byte loads), then 32, then eight.
#if defined(__SSE2__)
        while (i + 64 <= n) {
            const auto* p = reinterpret_cast<const __m128i*>(s + i);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                             _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
            if (_mm_movemask_epi8(any) != 0) break;
            i += 64;
        }
#endif
        while (i + 32 <= n) {
            std::uint64_t w[4];
            // memcpy because s + i need not be aligned for a 64-bit read.
            std::memcpy(w, s + i, 32);
            if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
            i += 32;
        }
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        std::size_t bad = 0;
        const std::size_t len = sequenceAt(s, n, i, bad);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

} // namespace

std::string toValidUtf8(std::string bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = firstInvalid(s, n);
    if (i == n) return bytes;
    // Everything before i is known to be valid and is copied in one go; only the rest is examined
    // sequence by sequence.
    std::string out(bytes, 0, i);
    while (i < n) {
        std::size_t bad = 0;
        const std::size_t len = sequenceAt(s, n, i, bad);
        if (len > 0) {
            out.append(bytes, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // bad is at least 1, so the loop moves on even over a lone stray byte.
            i += bad;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) noexcept {
    return firstInvalid(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == bytes.size();
}

std::size_t utf8CodePoints(std::string_view validUtf8) noexcept {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted: 'h' C3 A9 gives 2.
    for (const char c : validUtf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace zq
