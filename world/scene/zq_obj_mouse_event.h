#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/render/collider_pointer_events.h"

namespace zq {

// On a touchable scene object: the pointer callbacks of its collider go to
// the scripts' event fields with the object's index (the last character of
// its name as a digit, 0 when it is none), unless the press is over the UI
// or there is no touch at all.
class ZqObjMouseEvent : public Component, public ColliderPointerHandler {
public:
    const char* typeName() const override { return "ZqObjMouseEvent"; }
    using IndexCallback = Delegate<void(int)>;

    int Index = 0;
    IndexCallback Event_OnMouseDown, Event_OnMouseDrag, Event_OnMouseEnter, Event_OnMouseExit,
        Event_OnMouseOver, Event_OnMouseUp, Event_OnMouseUpAsButton;

    // The start-up step (run when the component is created): takes the index from the name.
    void Start();

    void awake() override { Start(); }
    void onEnable() override;

    void OnMouseDown() override { tell(Event_OnMouseDown); }
    void OnMouseDrag() override { tell(Event_OnMouseDrag); }
    void OnMouseEnter() override { tell(Event_OnMouseEnter); }
    void OnMouseExit() override { tell(Event_OnMouseExit); }
    void OnMouseOver() override { tell(Event_OnMouseOver); }
    void OnMouseUp() override { tell(Event_OnMouseUp); }
    void OnMouseUpAsButton() override { tell(Event_OnMouseUpAsButton); }

private:
    void tell(const IndexCallback& event) const;
};

} // namespace zq
