#pragma once
#include "chat/client/ui/delegate_chain.h"
#include "platform/engine/component.h"
#include "platform/ui/event_interfaces.h"

namespace zq {
class GameObject;
}

namespace zq::parlo {

// Turns the UI's pointer events on one object into plain callbacks: a click
// runs onPointClick (with the object and the pointer data), then
// onPointClickWithoutParams; a press runs onPointDown, a release onPointUp.
// One per object (GetListener).
class EventTriggerListener : public Component,
                             public IPointerClickHandler,
                             public IPointerDownHandler,
                             public IPointerUpHandler {
public:
    using VoidDelegate = Delegate<void()>;
    using PointEventDelegate = Delegate<void(GameObject&, PointerEventData&)>;

    const char* typeName() const override { return "EventTriggerListener"; }

    // The object's listener, added when it has none.
    static EventTriggerListener& GetListener(GameObject& go);

    DelegateChain<void(GameObject&, PointerEventData&)> onPointClick;
    DelegateChain<void()> onPointClickWithoutParams;
    DelegateChain<void(GameObject&, PointerEventData&)> onPointDown;
    DelegateChain<void()> onPointUp;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

} // namespace zq::parlo
