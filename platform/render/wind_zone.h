#pragma once
#include "platform/engine/component.h"

namespace zq {

enum class WindZoneMode { Directional = 0, Spherical = 1 };

// A wind zone's settings; the wind blows along the object's forward. Nothing
// moves in the stand-in: readers take the values.
class WindZone : public Component {
public:
    const char* typeName() const override { return "WindZone"; }
    WindZoneMode mode = WindZoneMode::Directional;
    float radius = 20;
    float windMain = 1;
    float windTurbulence = 1;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;
};

} // namespace zq
