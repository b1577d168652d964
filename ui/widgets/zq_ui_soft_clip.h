#pragma once
#include "platform/engine/component.h"

#include <memory>

namespace zq {

class Material;

// A soft-edged clip for its image: the template's material, or one made of
// the soft-clip shader once it has loaded, with the edge widths in pixels.
class ZqUISoftClip : public Component {
public:
    const char* typeName() const override { return "ZqUISoftClip"; }
    static constexpr const char* kShaderAddress = "Shader/ZqFw/UI/UI_SoftClip";
    int softClipX = 0;
    int softClipY = 0;
    std::shared_ptr<Material> material;
    void start() override;
    void Init();
};

} // namespace zq
