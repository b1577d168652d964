#pragma once
#include "platform/engine/component.h"

#include <memory>

namespace zq {

class Texture;

// The shaders' wind, set as globals every frame: "_WIND_ON", the noise
// texture, the direction the object's rotation gives the backward axis, and
// strength, speed and turbulence.
class WindController : public Component {
public:
    const char* typeName() const override { return "WindController"; }
    std::shared_ptr<Texture> NoiseTexture;
    bool Wind = true;
    float WindStrenght = 0.5f;
    float WindSpeed = 0.5f;
    float WindTurbulence = 0.5f;

    void update() override;
};

} // namespace zq
