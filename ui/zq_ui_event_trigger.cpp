/*
 * Passes a widget's pointer events on to callback lists, adding the trigger component to the
 * object when it is first asked for.
 */
#include "ui/zq_ui_event_trigger.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq {

ZqUIEventTrigger& ZqUIEventTrigger::Get(GameObject& go) {
    if (auto* t = go.getComponent<ZqUIEventTrigger>()) return *t;
    return go.addComponent<ZqUIEventTrigger>();
}

ZqUIEventTrigger& ZqUIEventTrigger::Get(Transform& t) { return Get(t.gameObject()); }

void ZqUIEventTrigger::AddListener(ZqUIEventType eventType, std::function<void(PointerEventData&)> callback,
                                   Transform* t) {
    // Tested before Get, so a null callback adds no component.
    if (!callback || !t) return;
    ZqUIEventTrigger& trigger = Get(*t);
    if (eventType == ZqUIEventType::onUp) trigger.onUp.AddListener(std::move(callback));
    else if (eventType == ZqUIEventType::onDown) trigger.onDown.AddListener(std::move(callback));
}

void ZqUIEventTrigger::OnPointerClick(PointerEventData& e) {
    // One click fires all four click lists in this order, so object listeners run before those
    // that take the event data or the name.
    onClickWithObject.Invoke(&gameObject());
    onClickWithNone.Invoke();
    onClick.Invoke(e);
    onClickWithName.Invoke(gameObject().name());
}

} // namespace zq
