#pragma once
#include "platform/engine/component.h"

namespace zq {

// Gives the animator on its own object a fixed speed when it starts; without
// an animator it does nothing.
class ZqAnimBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqAnimBehaviour"; }
    float speed = 1;
    void start() override;
};

} // namespace zq
