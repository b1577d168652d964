#pragma once
#include "platform/engine/component.h"

#include <string>

namespace zq::EasyGPUInstancing {

// Marks a bone of the baking set-up as an attachment tag. It only draws
// editor gizmos, which a run time has none of.
class BakeTag : public Component {
public:
    const char* typeName() const override { return "BakeTag"; }
    std::string key;
};

} // namespace zq::EasyGPUInstancing
