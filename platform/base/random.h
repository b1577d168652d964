#pragma once
#include <cstdint>

namespace zq {

// Seedable generator (xoshiro128**): the same seed gives the same sequence on
// every machine, which the standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint32_t seed = 0x5eed1234u) { reseed(seed); }
    void reseed(std::uint32_t seed);

    std::uint32_t next();
    // Uniform in [0, 1).
    float value();
    // Integers in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Floats in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    std::uint32_t s_[4];
};

} // namespace zq
