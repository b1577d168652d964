#pragma once
#include "platform/engine/component.h"

namespace zq {

// Fixes the target frame rate when it starts, for measuring at a set rate.
class FixedFPSTool : public Component {
public:
    int fixedFPS = 30;
    void start() override;
};

} // namespace zq
