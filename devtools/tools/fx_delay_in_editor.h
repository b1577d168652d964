#pragma once
#include "platform/engine/component.h"

namespace zq {

// Marks a part of an effect that FxRootInEditor above it shows delayTime
// seconds after the effect is enabled.
class FxDelayInEditor : public Component {
public:
    float delayTime = 0;
};

} // namespace zq
