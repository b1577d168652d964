#pragma once
#include "platform/engine/component.h"

namespace zq {

// The post-processing layer on a camera's object: its antialiasing and NaN
// handling, as the rendering switches set them.
class PostProcessLayer : public Component {
public:
    const char* typeName() const override { return "PostProcessLayer"; }
    enum class Antialiasing {
        None,
        FastApproximateAntialiasing,
        SubpixelMorphologicalAntialiasing,
        TemporalAntialiasing
    };
    struct FastApproximate {
        bool fastMode = false;
        bool keepAlpha = false;
    };
    Antialiasing antialiasingMode = Antialiasing::None;
    FastApproximate fastApproximateAntialiasing;
    bool stopNaNPropagation = true;
};

} // namespace zq
