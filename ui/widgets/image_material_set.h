#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

#include <memory>
#include <string>

namespace zq {

class Material;

// Pushes three floats and a colour into one material every frame, so an
// animation of these fields drives the material.
class ImageMaterialSet : public Component {
public:
    const char* typeName() const override { return "ImageMaterialSet"; }
    std::shared_ptr<Material> xx;
    std::string propertiesName1, propertiesName2, propertiesName3, propertiesName4;
    float propertiesSet1 = 0, propertiesSet2 = 0, propertiesSet3 = 0;
    Color propertiesSet4{1, 1, 1, 1};
    void update() override;
};

} // namespace zq
