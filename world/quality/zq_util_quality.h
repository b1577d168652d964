#pragma once

namespace zq {

// ZqUtil's quality rows (the scripts reach them as ZqUtil members).
class ZqUtilQuality {
public:
    ZqUtilQuality() = delete;
    // The stretch of the scene on tall screens: 1 while the switch is off;
    // otherwise (height / width) / 1.7786666 when that aspect exceeds 1.8,
    // else 1, computed once and again only when forced.
    static float GetSceneAdaptiveRatio(bool forceCalc);
};

} // namespace zq
