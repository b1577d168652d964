/*
 * Builds keyframe curves and samples them. The constructor sorts the keys and AddKey inserts in
 * place, so Evaluate can find a segment by binary search. The factories and FromJson all go
 * through the constructor.
 */
#include "platform/media/animation_curve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order, which decides the values on either
    // side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the single key holds v0, and v1 is dropped.
    if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = it - keys_.begin();
    keys_.insert(it, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // These two exits ensure that the search below finds a key on both sides.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the 0 to 1 range of s.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::FromJson(std::string_view text) {
    // Without exceptions, malformed text yields a discarded value, reported as invalid_argument
    // like other bad input.
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_array()) throw std::invalid_argument("a curve is a list of keys");
    std::vector<Keyframe> keys;
    for (auto& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            throw std::invalid_argument(
                "a curve key is [time, value] or [time, value, inTangent, outTangent]");
        for (auto& v : k)
            if (!v.is_number()) throw std::invalid_argument("a curve key holds numbers");
        // Two-number keys get flat tangents.
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

} // namespace zq
