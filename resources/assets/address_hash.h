#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zq {

// The hash of the address tables, which every acquisition and release looks
// up twice. Addresses are short paths from our own content ("UI/login",
// "Items/item0042"): eight bytes at a time, a multiply and a fold each, cost
// a fraction of the general-purpose string hash, and the tables' prime
// bucket counts spread the results well enough.
//
// Not noexcept on purpose: libstdc++ then keeps each entry's hash beside it,
// so that walking a bucket compares stored hashes instead of hashing every
// key it passes again.
struct AddressHash {
    std::size_t operator()(const std::string& s) const { return (*this)(std::string_view(s)); }
    std::size_t operator()(std::string_view s) const {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const char* p = s.data();
        const std::size_t n = s.size();
        std::uint64_t h = kMul ^ n;
        auto mix = [&h](std::uint64_t w) {
            h = (h ^ w) * kMul;
            h ^= h >> 29;
        };
        auto load64 = [](const char* q) {
            std::uint64_t w;
            std::memcpy(&w, q, 8);
            return w;
        };
        auto load32 = [](const char* q) {
            std::uint32_t w;
            std::memcpy(&w, q, 4);
            return std::uint64_t{w};
        };
        // Whole words, then the last eight bytes (overlapping what came
        // before) read in one load: a tail put together byte by byte would
        // stall the load that reads it back.
        if (n >= 8) {
            std::size_t i = 0;
            for (; i + 8 < n; i += 8) mix(load64(p + i));
            mix(load64(p + n - 8));
        } else if (n >= 4) {
            mix(load32(p) | load32(p + n - 4) << 32);
        } else if (n > 0) {
            const auto b = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
            mix(b(0) | b(n / 2) << 8 | b(n - 1) << 16);
        }
        return static_cast<std::size_t>(h);
    }
};

} // namespace zq
