#pragma once
#include "platform/engine/component.h"

namespace zq::EasyGPUInstancing {

// The baking set-up's root; the baking itself is an editor tool, so at run
// time the component does nothing.
class EasySkeletonBaker : public Component {
public:
    const char* typeName() const override { return "EasySkeletonBaker"; }
};

} // namespace zq::EasyGPUInstancing
