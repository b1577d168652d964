#pragma once

namespace zq {

// Order-2 spherical harmonics: nine coefficients per colour channel, in the
// engine's order (L00, L1-1, L10, L11, L2-2, L2-1, L20, L21, L22).
struct SphericalHarmonicsL2 {
    float c[3][9] = {};
    float& operator()(int channel, int k) { return c[channel][k]; }
    float operator()(int channel, int k) const { return c[channel][k]; }
    friend bool operator==(const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b) {
        for (int ch = 0; ch < 3; ++ch)
            for (int k = 0; k < 9; ++k)
                if (a.c[ch][k] != b.c[ch][k]) return false;
        return true;
    }
};

} // namespace zq
