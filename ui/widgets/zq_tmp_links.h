#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_interfaces.h"

namespace zq {

class RichText;

// Opens the link under the pointer when its rich text is clicked. Only
// http and https addresses are opened; any other is refused with a log
// line, since a link's text comes from content and chat alike.
class ZqTMPLinks : public Component, public IPointerClickHandler {
public:
    const char* typeName() const override { return "ZqTMPLinks"; }

    void start() override;
    // Reads the input system's pointer position, not the event's.
    void OnPointerClick(PointerEventData& e) override;

    Ref<RichText> linkText;
};

} // namespace zq
