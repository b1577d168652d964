#pragma once
#include "platform/engine/component.h"

namespace zq {

// Re-binds every material below its object (inactive ones too: renderers,
// then images, raw images and skeleton graphics) to the shader of the same
// name known at run time, so content built against other shader objects
// draws with the loaded ones. A name nothing answers to keeps its shader,
// with one warning.
class ResetMaterialTool : public Component {
public:
    const char* typeName() const override { return "ResetMaterialTool"; }
    void awake() override;
    // The re-binding; how many materials took a new shader.
    int ResetAll();
};

} // namespace zq
