#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

#include <memory>

namespace zq {

class Material;

// Gives its text a material of its own made from the outline shader
// "Shader/ZqFw/UI/UI_TextOutline" when it wakes without one. The colour and
// width are settings of the template that the shader asset takes from
// elsewhere; nothing reads them here.
class ZqTextOutline : public Component {
public:
    const char* typeName() const override { return "ZqTextOutline"; }
    static constexpr const char* kShaderAddress = "Shader/ZqFw/UI/UI_TextOutline";

    Color OutlineColor{1, 1, 1, 1};
    float OutlineWidth = 1;
    std::shared_ptr<Material> mat;

    void awake() override;
};

} // namespace zq
