#pragma once
#include "platform/engine/component.h"
#include "platform/ui/event_interfaces.h"

namespace zq::parlo {

// On a rich-text label: a click on a link whose id is a user id (a signed
// 64-bit number) is a click on that user's avatar (ClickUserAvatar); other
// links, and clicks beside links, do nothing.
class LinkOpen : public Component, public IPointerClickHandler {
public:
    const char* typeName() const override { return "LinkOpen"; }
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace zq::parlo
