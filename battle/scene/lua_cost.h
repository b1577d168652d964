#pragma once
#include "platform/engine/component.h"

namespace zq {

// A marker for the scripts' cost figures; it measures nothing.
class LuaCost : public Component {
public:
    const char* typeName() const override { return "LuaCost"; }
};

} // namespace zq
