#pragma once
#include "platform/base/delegate_list.h"
#include "platform/engine/math.h"
#include "platform/ui/event_trigger.h"

#include <functional>
#include <string>

namespace zq {

class GameObject;
class Transform;
class Slider;
class InputField;
class ScrollRect;
class Dropdown;

// Hands every pointer, drag, selection and navigation event of its object to
// the handler set for it (the scripts set them), with the object first. The
// event-trigger base's own entries are not run for these events.
class ZqLuaEventTriggerListener : public EventTrigger {
public:
    // Each field holds any number of handlers: assigned, added to and
    // removed from (the scripts write field = field + f and field = field - f).
    using PointerEventDelegate = DelegateList<void(GameObject*, PointerEventData*)>;
    using BaseEventDelegate = DelegateList<void(GameObject*, BaseEventData*)>;
    using AxisEventDelegate = DelegateList<void(GameObject*, AxisEventData*)>;

    const char* typeName() const override { return "ZqLuaEventTriggerListener"; }

    PointerEventDelegate onBeginDrag, onDrag, onEndDrag, onPointerEnter, onPointerExit, onPointerDown,
        onPointerUp, onPointerClick, onInitializePotentialDrag, onDrop, onScroll;
    // Kept for the scripts that assign it; no event raises it.
    PointerEventDelegate onVanlueChanged;
    BaseEventDelegate onUpdateSelected, onSelect, onDeselect;
    AxisEventDelegate onMove;
    BaseEventDelegate onSubmit, onCancel;

    // The listener on the object (added when there is none).
    static ZqLuaEventTriggerListener& GetListener(GameObject& go);
    static ZqLuaEventTriggerListener& GetListener(Transform& t);
    static ZqLuaEventTriggerListener& GetListener(Component& control);
    static void RemoveAllListenerOnPointerClick(ZqLuaEventTriggerListener& listener) {
        listener.onPointerClick = nullptr;
    }

    // Each leaves the control's value-changed event holding only action
    // (listeners added before, those of the template included, are dropped).
    static void AddSliderOnValueChanged(Slider& slider, std::function<void(float)> action);
    static void AddInputFieldOnValueChanged(InputField& field, std::function<void(std::string)> action);
    static void AddScrollRectOnValueChanged(ScrollRect& view, std::function<void(Vector2)> action);
    static void AddDropDownOnValueChanged(Dropdown& dropdown, std::function<void(int)> action);

    void OnPointerEnter(PointerEventData& e) override { raise(onPointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { raise(onPointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { raise(onPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { raise(onPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { raise(onPointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { raise(onInitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { raise(onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { raise(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { raise(onEndDrag, e); }
    void OnDrop(PointerEventData& e) override { raise(onDrop, e); }
    void OnScroll(PointerEventData& e) override { raise(onScroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { raise(onUpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { raise(onSelect, e); }
    void OnDeselect(BaseEventData& e) override { raise(onDeselect, e); }
    void OnMove(AxisEventData& e) override { raise(onMove, e); }
    void OnSubmit(BaseEventData& e) override { raise(onSubmit, e); }
    void OnCancel(BaseEventData& e) override { raise(onCancel, e); }

private:
    template <class D, class E>
    void raise(const D& d, E& e) {
        // The handlers held when the event began, also when one replaces the field.
        d(&gameObject(), &e);
    }
};

} // namespace zq
