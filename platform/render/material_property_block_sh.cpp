#include "platform/render/material_property_block.h"
#include "platform/render/spherical_harmonics.h"

#include <array>

namespace zq {

void MaterialPropertyBlock::CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> probes) {
    // The basis constants of order-2 harmonics, folded into the vectors the
    // shaders evaluate: A (linear and constant terms), B (quadratic), C (the last term).
    constexpr float c0 = 0.2820947918f, c1 = 0.4886025119f, c2 = 1.0925484306f, c3 = 0.3153915652f,
                    c4 = 0.5462742153f;
    std::array<std::vector<Vector4>, 7> out;
    for (auto& v : out) v.reserve(probes.size());
    for (const SphericalHarmonicsL2& sh : probes) {
        for (int ch = 0; ch < 3; ++ch) {
            out[static_cast<std::size_t>(ch)].push_back(
                {-c1 * sh(ch, 3), -c1 * sh(ch, 1), c1 * sh(ch, 2), c0 * sh(ch, 0) - c3 * sh(ch, 6)});
            out[static_cast<std::size_t>(3 + ch)].push_back(
                {c2 * sh(ch, 4), -c2 * sh(ch, 5), 3 * c3 * sh(ch, 6), -c2 * sh(ch, 7)});
        }
        out[6].push_back({c4 * sh(0, 8), c4 * sh(1, 8), c4 * sh(2, 8), 1});
    }
    static constexpr const char* names[7] = {"unity_SHAr", "unity_SHAg", "unity_SHAb", "unity_SHBr",
                                             "unity_SHBg", "unity_SHBb", "unity_SHC"};
    for (std::size_t i = 0; i < 7; ++i) SetVectorArray(names[i], out[i]);
}

} // namespace zq
