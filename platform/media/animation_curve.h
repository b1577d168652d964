#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zq {

// One key of a curve: its time and value and the slopes on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

// A value over time: cubic Hermite segments between keys ordered by time,
// held at the first and last key's value outside them. A segment with an
// infinite tangent on either side steps (keeps its first key's value).
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys; an ease in and out between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Keeps the keys ordered by time; returns the new key's index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // The content form: a list of keys, each [time, value] or
    // [time, value, inTangent, outTangent]. Throws std::invalid_argument.
    static AnimationCurve FromJson(std::string_view text);

private:
    std::vector<Keyframe> keys_;
};

} // namespace zq
