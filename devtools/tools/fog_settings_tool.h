#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace zq {

// A global height-and-distance fog switch for the scene: every frame it sets
// or clears the fog keyword and, when on, the fog's shader globals.
class FogSettingsTool : public Component {
public:
    static constexpr const char* kKeyword = "_ENABLE_FOG";
    // The narrowest fog band: a band of width 0 would divide by zero.
    static constexpr float kNarrowestFog = 1e-4f;

    bool EnableFog = false;
    float FogStart = 30;
    float FogEnd = 60;
    float FogBottom = 0;
    float FogTop = 20;
    Color FogColor{0.3f, 0.5f, 0.8f, 1};

    void update() override;
};

} // namespace zq
