#pragma once
#include "platform/engine/component.h"
#include "platform/ui/event_interfaces.h"

namespace zq::parlo {

// A diagnostic for input objects: logs the pointer's screen position on a
// click and when the pointer enters.
class InputExtend : public Component, public IPointerClickHandler, public IPointerEnterHandler {
public:
    const char* typeName() const override { return "InputExtend"; }
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
};

} // namespace zq::parlo
