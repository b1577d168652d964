#pragma once
#include "platform/engine/component.h"

namespace zq {

// The source of blurred UI backgrounds: the stand-in blurs nothing; its blur
// settings are kept for the images and the tests to read.
class TranslucentImageSource : public Component {
public:
    struct BlurConfig {
        // How far the background is blurred, 0 (sharp) and up.
        float Strength = 1;
        int Iteration = 4;
    };
    const char* typeName() const override { return "TranslucentImageSource"; }
    BlurConfig config;
};

} // namespace zq
