/*
 * A component with empty handlers for the pointer, drag, selection and key events, meant to be
 * overridden one by one. Receivers are found by interface, not by what the handler does, so an
 * enabled trigger takes these events even where its handler is empty, and they do not go on to a
 * parent. ITextInputHandler is not among its bases, so typed text passes it by.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/ui/event_interfaces.h"

namespace zq {

// Receives every kind of UI event an object can get; derived components
// choose what to do with each. The base does nothing.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    const char* typeName() const override { return "EventTrigger"; }
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    // Being a drag handler makes this object the pointerDrag of a press on it, ahead of a
    // draggable parent.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnDrop(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
    void OnUpdateSelected(BaseEventData&) override {}
    // Pressing this object while a parent is selected deselects the parent, since the nearest
    // select handler is now this one.
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}
    void OnMove(AxisEventData&) override {}
    void OnSubmit(BaseEventData&) override {}
    void OnCancel(BaseEventData&) override {}
};

} // namespace zq
