#pragma once
#include "platform/engine/component.h"

namespace zq {

// Sets the stencil test of the shared materials of every renderer under its
// object at start (every user of those materials changes with them). The
// numbers are the engine's comparison and stencil-operation codes.
class ZqFxStencilMask : public Component {
public:
    const char* typeName() const override { return "ZqFxStencilMask"; }
    int StencilRef = 2;
    int StencilComp = 3;  // equal
    int StencilOp = 1;    // zero
    int StencilReadMask = 1;
    int StencilWriteMask = 255;
    void start() override;
};

} // namespace zq
