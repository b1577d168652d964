/*
 * Makes the UI event listener component usable from scripts. The handler-list types are bound
 * first, one for each kind of event data, and then the class with its static helpers, handler
 * fields and methods that raise an event by hand. A script function arrives as a delegate and ends
 * up either in a field of the listener or, inside a C++ lambda, in the value-changed event of a
 * control.
 */
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "ui/lua/ui_lua_classes.h"
#include "ui/zq_lua_event_trigger_listener.h"

namespace zq {

// A new handler needs a field line here and, if scripts are to raise it, a handler line with the
// matching data type. In this function L is the listener class, not a Lua state as in the
// manager's binding.
void bindZqLuaEventTriggerListener(lua::LuaState& state) {
    using namespace lua;
    using L = ZqLuaEventTriggerListener;
    // These signatures have to match the listener's fields. The names are also constructors in
    // Lua: PointerEventDelegate(a) wraps a function so that it can be added to a field that is
    // still nil.
    bindDelegateListType<void(GameObject*, PointerEventData*)>(state, "PointerEventDelegate");
    bindDelegateListType<void(GameObject*, BaseEventData*)>(state, "BaseEventDelegate");
    bindDelegateListType<void(GameObject*, AxisEventData*)>(state, "AxisEventDelegate");
    ClassBuilder<L> b(state, "ZqLuaEventTriggerListener");
    // The GetListener overloads are chosen by the type of the argument. They return the address of
    // the listener and not a copy, so what a script assigns takes effect on the component itself.
    b.base<Component>()
        .staticFunction("GetListener", [](GameObject& g) -> L* { return &L::GetListener(g); })
        .staticFunction("GetListener", [](Transform& t) -> L* { return &L::GetListener(t); })
        .staticFunction("GetListener", [](Component& c) -> L* { return &L::GetListener(c); })
        .staticFunction("RemoveAllListenerOnPointerClick",
                        [](L& l) { L::RemoveAllListenerOnPointerClick(l); })
        .staticFunction("AddSliderOnValueChanged",
                        [](Slider& s, Delegate<void(float)> f) {
                            // The lambda holds a copy of the delegate, which keeps the script's
                            // function reachable for as long as the slider keeps the lambda. A nil
                            // argument arrives as an empty delegate; the check then makes each
                            // change do nothing.
                            L::AddSliderOnValueChanged(s, [f](float v) {
                                if (f) f(v);
                            });
                        })
        .staticFunction("AddInputFieldOnValueChanged",
                        [](InputField& i, Delegate<void(std::string)> f) {
                            // The text is taken by value so that it can be moved on into the
                            // delegate, which takes it by value too.
                            L::AddInputFieldOnValueChanged(i, [f](std::string v) {
                                if (f) f(std::move(v));
                            });
                        })
        .staticFunction("AddScrollRectOnValueChanged",
                        [](ScrollRect& s, Delegate<void(Vector2)> f) {
                            L::AddScrollRectOnValueChanged(s, [f](Vector2 v) {
                                if (f) f(v);
                            });
                        })
        .staticFunction("AddDropDownOnValueChanged", [](Dropdown& d, Delegate<void(int)> f) {
            L::AddDropDownOnValueChanged(d, [f](int v) {
                if (f) f(v);
            });
        });
    // The delegate fields: read (nil when empty), assigned (a function, a
    // delegate object or nil), added to and removed from with + and -.
#define ZQ_LISTENER_FIELD(name) b.field<&L::name>(#name)
    // The macro uses one word both as the member pointer and as the Lua key, so the two cannot
    // drift apart.
    ZQ_LISTENER_FIELD(onBeginDrag);
    ZQ_LISTENER_FIELD(onDrag);
    ZQ_LISTENER_FIELD(onEndDrag);
    ZQ_LISTENER_FIELD(onPointerEnter);
    ZQ_LISTENER_FIELD(onPointerExit);
    ZQ_LISTENER_FIELD(onPointerDown);
    ZQ_LISTENER_FIELD(onPointerUp);
    ZQ_LISTENER_FIELD(onPointerClick);
    ZQ_LISTENER_FIELD(onInitializePotentialDrag);
    ZQ_LISTENER_FIELD(onDrop);
    ZQ_LISTENER_FIELD(onScroll);
    // Scripts assign this field under exactly this spelling, so renaming the member would break
    // them. It has no matching method in the list of handlers below.
    ZQ_LISTENER_FIELD(onVanlueChanged);
    ZQ_LISTENER_FIELD(onUpdateSelected);
    ZQ_LISTENER_FIELD(onSelect);
    ZQ_LISTENER_FIELD(onDeselect);
    ZQ_LISTENER_FIELD(onMove);
    ZQ_LISTENER_FIELD(onSubmit);
    ZQ_LISTENER_FIELD(onCancel);
#undef ZQ_LISTENER_FIELD
    // Raising an event directly with given data: every handler of the component.
#define ZQ_LISTENER_HANDLER(name, Data) b.method(#name, [](L& l, Data& e) { l.name(e); })
    // The second argument is the data type a script must create for the call, such as
    // PointerEventData() for the pointer handlers.
    ZQ_LISTENER_HANDLER(OnPointerEnter, PointerEventData);
    ZQ_LISTENER_HANDLER(OnPointerExit, PointerEventData);
    ZQ_LISTENER_HANDLER(OnPointerDown, PointerEventData);
    ZQ_LISTENER_HANDLER(OnPointerUp, PointerEventData);
    ZQ_LISTENER_HANDLER(OnPointerClick, PointerEventData);
    ZQ_LISTENER_HANDLER(OnInitializePotentialDrag, PointerEventData);
    ZQ_LISTENER_HANDLER(OnBeginDrag, PointerEventData);
    ZQ_LISTENER_HANDLER(OnDrag, PointerEventData);
    ZQ_LISTENER_HANDLER(OnEndDrag, PointerEventData);
    ZQ_LISTENER_HANDLER(OnDrop, PointerEventData);
    ZQ_LISTENER_HANDLER(OnScroll, PointerEventData);
    ZQ_LISTENER_HANDLER(OnUpdateSelected, BaseEventData);
    ZQ_LISTENER_HANDLER(OnSelect, BaseEventData);
    ZQ_LISTENER_HANDLER(OnDeselect, BaseEventData);
    // The only handler that takes axis data, since its functions read moveVector.
    ZQ_LISTENER_HANDLER(OnMove, AxisEventData);
    ZQ_LISTENER_HANDLER(OnSubmit, BaseEventData);
    ZQ_LISTENER_HANDLER(OnCancel, BaseEventData);
#undef ZQ_LISTENER_HANDLER
}

} // namespace zq
