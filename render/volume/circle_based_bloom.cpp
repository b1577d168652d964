/*
 * Folds another instance's bloom settings into this one in place, so the result of one Override is
 * the starting point of the next.
 */
#include "render/volume/circle_based_bloom.h"

#include <algorithm>

namespace zq {

const char* CircleBasedBloom::typeName() const { return "CircleBasedBloom"; }

void CircleBasedBloom::Override(const CircleBasedBloom& from, float weight) {
    const float t = std::clamp(weight, 0.0f, 1.0f);
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    // A threshold of 0.9 blended toward 0.5 at weight 0.25 gives 0.8.
    threshold = std::max(0.0f, lerp(threshold, from.threshold));
    softKeen = std::clamp(lerp(softKeen, from.softKeen), 0.0f, 1.0f);
    intensity = std::max(0.0f, lerp(intensity, from.intensity));
    scatter = std::clamp(lerp(scatter, from.scatter), 0.0f, 1.0f);
    clamp = std::max(0.0f, lerp(clamp, from.clamp));
    // Alpha is not blended but set to 1.
    tint = {lerp(tint.r, from.tint.r), lerp(tint.g, from.tint.g), lerp(tint.b, from.tint.b), 1};
    dirtIntensity = std::max(0.0f, lerp(dirtIntensity, from.dirtIntensity));
    radius = lerp(radius, from.radius);
    // Values that cannot be blended must stay untouched at weight 0.
    if (t <= 0) return;
    highQualityFiltering = from.highQualityFiltering;
    dirtTexture = from.dirtTexture;
    maxIterationsNum = std::clamp(from.maxIterationsNum, 1, 16);
    downScaleMode = from.downScaleMode;
    circleBasedSample = from.circleBasedSample;
    fastMode = from.fastMode;
}

} // namespace zq
