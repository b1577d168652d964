#pragma once
#include <algorithm>

namespace zq {

// One value of a volume component. A profile's value takes part in the
// stack's blend only where its override flag is set.
template <class T>
struct VolumeParameter {
    T value{};
    bool overrideState = false;
    VolumeParameter() = default;
    VolumeParameter(T v, bool over = false) : value(v), overrideState(over) {}
    // Steps to the other value once it weighs anything (values that do not blend).
    void Interp(const T& to, float t) {
        if (t > 0) value = to;
    }
};

// A float kept within [min, max] that blends linearly.
struct ClampedFloatParameter : VolumeParameter<float> {
    float min = 0;
    float max = 1;
    ClampedFloatParameter(float v, float lo, float hi, bool over = false)
        : VolumeParameter<float>(std::clamp(v, lo, hi), over), min(lo), max(hi) {}
    void Interp(float to, float t) { value = std::clamp(value + (to - value) * t, min, max); }
};

} // namespace zq
