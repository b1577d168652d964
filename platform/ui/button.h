#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zq {

// Sends onClick on a click or a submit while interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    const char* typeName() const override { return "Button"; }
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData&) override { Press(); }
    void OnSubmit(BaseEventData&) override { Press(); }

private:
    void Press() {
        if (IsInteractable()) onClick.Invoke();
    }
};

} // namespace zq
