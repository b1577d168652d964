#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace zq {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light's settings as lighting code sets them; nothing is lit.
class Light : public Component {
public:
    const char* typeName() const override { return "Light"; }
    LightType type = LightType::Directional;
    LightShadows shadows = LightShadows::None;
    float intensity = 1;
    // How far a point or spot light reaches.
    float range = 10;
    Color color{1, 1, 1, 1};
    float shadowStrength = 1;
    // -1: from the quality settings.
    int shadowResolution = -1;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;
    // The soft-shadow filter over this light's shadow map.
    bool softShadowFilter = false;

    // Enabled lights are listed for the renderers (scene_lights.cpp).
    void onEnable() override;
    void onDisable() override;
};

} // namespace zq
