#pragma once
#include <algorithm>
#include <cmath>

namespace zq::EasyGPUInstancing::clip_time {

// A time within a clip: wrapped when it loops, held at the end when not; a
// clip without length is always at its end.
inline float place(float x, float length, bool loop) {
    if (!(length > 0)) return 0;
    return loop ? std::fmod(x, length) : std::min(x, length);
}

// The share of a clip a time has reached; 1 for a clip without length.
inline float share(float x, float length) { return length > 0 ? x / length : 1.f; }

inline int clampFrame(int f, int totalFrame) { return std::clamp(f, 0, std::max(totalFrame - 1, 0)); }

} // namespace zq::EasyGPUInstancing::clip_time
