/*
 * Forwards pointer events to callbacks, handing over the object where they take it; GetListener
 * reuses an object's listener or adds one.
 */
#include "chat/client/ui/event_trigger_listener.h"

#include "platform/engine/game_object.h"

namespace zq::parlo {

EventTriggerListener& EventTriggerListener::GetListener(GameObject& go) {
    if (auto* l = go.getComponent<EventTriggerListener>()) return *l;
    return go.addComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(PointerEventData& e) {
    // Kept for the call: a handler may destroy the object.
    Ref<GameObject> self(&gameObject());
    onPointClick(gameObject(), e);
    // Skipped once the object is gone, since this listener and its callbacks go with it.
    if (self.get()) onPointClickWithoutParams();
}

void EventTriggerListener::OnPointerDown(PointerEventData& e) { onPointDown(gameObject(), e); }

void EventTriggerListener::OnPointerUp(PointerEventData&) { onPointUp(); }

} // namespace zq::parlo
