/*
 * Expands a 32-bit seed into four state words, steps them with shifts and xors, and maps each
 * 32-bit result onto a float or integer range.
 */
#include "platform/base/random.h"

namespace zq {

namespace {
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::reseed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Random::value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span between two ints can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales by multiplying and keeping the high half: for range(-3, 4) the span is 7, and a draw
    // of 2147483648 gives 3.5, cut to 3, so the result is 0.
    return static_cast<int>(minInclusive +
                            static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
}

float Random::range(float minInclusive, float maxInclusive) {
    // In float the divisor and the largest draws both round to 4294967296, so t can reach exactly
    // 1.
    float t = static_cast<float>(next()) * (1.0f / 4294967295.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

} // namespace zq
