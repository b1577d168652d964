#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// Graphics quality. The class does not set its instance itself: whoever adds
// it stores it (the entry component does).
class ZqGfxMgr : public Component, public ComponentInstance<ZqGfxMgr> {
public:
    const char* typeName() const override { return "ZqGfxMgr"; }
    // Hands ZqUtil the rate of the stored instance (1 while there is none).
    void awake() override;

    // The most a quality level (0 to 3) lets the rendering resolution be of
    // the native one.
    static constexpr float kLevelFactors[] = {0.65f, 0.75f, 0.85f, 0.9f};
    // 1920 over the native height when that is taller, else 1, and at most
    // the level's factor; a level outside 0 to 3 takes the nearest one.
    static float ResolutionRateFor(int nativeHeight, int qualityLevel);
    // Sets the level and resolutionRate from the screen's native height.
    void SetQualityLevel(int qualityLevel);
    int qualityLevel() const { return qualityLevel_; }

    // The rendering resolution over the device's native one (1 or less); 1
    // until a quality level is set.
    float resolutionRate = 1;

private:
    int qualityLevel_ = -1;
};

} // namespace zq
