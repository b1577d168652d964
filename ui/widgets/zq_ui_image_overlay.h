#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

#include <memory>

namespace zq {

class Material;

// A colour-blend overlay for its raw image: the template's material, or one
// made of the overlay shader once it has loaded. SetBlend needs the
// material, so it does nothing before then.
class ZqUIImageOverlay : public Component {
public:
    const char* typeName() const override { return "ZqUIImageOverlay"; }
    static constexpr const char* kShaderAddress = "Shader/ZqFw/UI/UI_ImageOverlay";
    Color BlendColor{1, 1, 1, 1};
    std::shared_ptr<Material> material;
    void awake() override;
    void Init();
    void SetBlend(Color color);
};

} // namespace zq
