#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace zq {

// Three tunable values that object templates carry; no code of the client
// reads or writes them (docs/CONTENT.md, "SetPropies").
class SetPropies : public Component {
public:
    const char* typeName() const override { return "SetPropies"; }

    Color m_color{1, 1, 1, 1};
    float m_speed = 1;
    float m_EffSpeed = 1;
};

} // namespace zq
