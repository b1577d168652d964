#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// A marker for the battle's cost figures; it measures nothing, and nothing
// sets its instance, so Instance() reads as null.
class BattleCost : public Component, public ComponentInstance<BattleCost> {
public:
    const char* typeName() const override { return "BattleCost"; }
};

} // namespace zq
