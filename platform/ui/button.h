#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <string>
#include <vector>

namespace zq {

// Sends onClick on a click or a submit while interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // A call the scene stores with the button: after the listeners, the
    // target object's components run the operation of that name
    // (sendMessage).
    struct StoredCall {
        Ref<GameObject> target;
        std::string method;
    };

    const char* typeName() const override { return "Button"; }
    UIEvent<> onClick;
    std::vector<StoredCall> onClickCalls;
    void OnPointerClick(PointerEventData&) override { Press(); }
    void OnSubmit(BaseEventData&) override { Press(); }
    void remapReferences(const ObjectRemap& copies) override {
        Selectable::remapReferences(copies);
        for (StoredCall& c : onClickCalls) copies.apply(c.target);
    }

private:
    void Press() {
        if (!IsInteractable()) return;
        onClick.Invoke();
        // A call may load a scene or destroy this button: the list is taken first.
        const auto calls = onClickCalls;
        for (const StoredCall& c : calls)
            if (GameObject* target = c.target.get()) sendMessage(*target, c.method);
    }
};

} // namespace zq
