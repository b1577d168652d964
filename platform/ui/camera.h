#pragma once
#include "platform/engine/component.h"

namespace zq {

// What the UI needs of a camera: which one renders a canvas and in what
// order. The stand-in draws nothing, so a camera is a depth and a flag.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }
    float depth = 0;
    bool orthographic = true;
};

} // namespace zq
