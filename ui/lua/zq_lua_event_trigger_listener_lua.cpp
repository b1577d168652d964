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

void bindZqLuaEventTriggerListener(lua::LuaState& state) {
    using namespace lua;
    using L = ZqLuaEventTriggerListener;
    bindDelegateType<void(GameObject*, PointerEventData*)>(state, "PointerEventDelegate");
    bindDelegateType<void(GameObject*, BaseEventData*)>(state, "BaseEventDelegate");
    bindDelegateType<void(GameObject*, AxisEventData*)>(state, "AxisEventDelegate");
    ClassBuilder<L> b(state, "ZqLuaEventTriggerListener");
    b.base<Component>()
        .staticFunction("GetListener", [](GameObject& g) -> L* { return &L::GetListener(g); })
        .staticFunction("GetListener", [](Transform& t) -> L* { return &L::GetListener(t); })
        .staticFunction("GetListener", [](Component& c) -> L* { return &L::GetListener(c); })
        .staticFunction("RemoveAllListenerOnPointerClick",
                        [](L& l) { L::RemoveAllListenerOnPointerClick(l); })
        .staticFunction("AddSliderOnValueChanged",
                        [](Slider& s, Delegate<void(float)> f) {
                            L::AddSliderOnValueChanged(s, [f](float v) {
                                if (f) f(v);
                            });
                        })
        .staticFunction("AddInputFieldOnValueChanged",
                        [](InputField& i, Delegate<void(std::string)> f) {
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
    // The delegate fields: read, assigned (a function, a delegate object or nil).
#define ZQ_LISTENER_FIELD(name) b.field(#name, &L::name)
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
    ZQ_LISTENER_FIELD(onVanlueChanged);
    ZQ_LISTENER_FIELD(onUpdateSelected);
    ZQ_LISTENER_FIELD(onSelect);
    ZQ_LISTENER_FIELD(onDeselect);
    ZQ_LISTENER_FIELD(onMove);
    ZQ_LISTENER_FIELD(onSubmit);
    ZQ_LISTENER_FIELD(onCancel);
#undef ZQ_LISTENER_FIELD
    // Raising an event directly with given data.
    b.method("OnPointerClick", [](L& l, PointerEventData& e) { l.OnPointerClick(e); })
        .method("OnPointerDown", [](L& l, PointerEventData& e) { l.OnPointerDown(e); })
        .method("OnPointerUp", [](L& l, PointerEventData& e) { l.OnPointerUp(e); })
        .method("OnDrag", [](L& l, PointerEventData& e) { l.OnDrag(e); })
        .method("OnSelect", [](L& l, BaseEventData& e) { l.OnSelect(e); });
}

} // namespace zq
