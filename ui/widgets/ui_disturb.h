#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <memory>
#include <string>

namespace zq {

class Image;
class Material;
class Texture2D;

// A flowing noise distortion for its image, through a hidden material of
// the particle shader made when enabled without one (none when the device
// cannot run the shader).
class UIDisturb : public Component {
public:
    const char* typeName() const override { return "UIDisturb"; }
    static constexpr const char* kShaderName = "ZqFw/Particles/Particle_Integrate";
    std::shared_ptr<Material> material;
    std::string shaderName;
    std::shared_ptr<Texture2D> noiseTex;
    Vector2 tiling{1, 1};
    Vector2 offset{0, 0};
    float uFlowSpeed = 1;
    float vFlowSpeed = 0;
    float intensity = 0.5f;
    Ref<Image> uiImage;

    void onEnable() override;
    void SetValue();
};

} // namespace zq
