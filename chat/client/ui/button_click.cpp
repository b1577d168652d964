/*
 * Turns a click on the Button of the same object into a SEND_MESSAGE event, from start until
 * onDestroy.
 */
#include "chat/client/ui/button_click.h"

#include "chat/client/c_event_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"

namespace zq::parlo {

void ButtonClick::start() {
    Button* b = gameObject().getComponent<Button>();
    if (!b) return;
    button_ = b;
    // The callback holds a Ref, so a click that arrives after this component is gone does nothing.
    Ref<ButtonClick> self(this);
    listener_ = b->onClick.AddListener([self] {
        if (ButtonClick* c = self.get()) c->SendMessage();
    });
}

void ButtonClick::onDestroy() {
    if (Button* b = button_.get()) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ButtonClick::SendMessage() { CEventManager::SendEvent(CEventType::SEND_MESSAGE); }

} // namespace zq::parlo
