/*
 * Finds or creates the event listener of an object, and binds single handlers to the value-changed
 * events of UI controls. The Transform and Component overloads of GetListener lead to the
 * GameObject one, so each route to an object ends at the same lookup. The Add functions work on
 * the control passed in and need no listener.
 */
#include "ui/zq_lua_event_trigger_listener.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace zq {

ZqLuaEventTriggerListener& ZqLuaEventTriggerListener::GetListener(GameObject& go) {
    // An existing listener is returned as it is, so handlers already set on it survive a second
    // call.
    if (auto* l = go.getComponent<ZqLuaEventTriggerListener>()) return *l;
    return go.addComponent<ZqLuaEventTriggerListener>();
}

ZqLuaEventTriggerListener& ZqLuaEventTriggerListener::GetListener(Transform& t) {
    return GetListener(t.gameObject());
}

ZqLuaEventTriggerListener& ZqLuaEventTriggerListener::GetListener(Component& control) {
    return GetListener(control.gameObject());
}

// Clearing comes before adding: binding f and then g leaves g alone, where adding only would keep
// both.
void ZqLuaEventTriggerListener::AddSliderOnValueChanged(Slider& slider, std::function<void(float)> action) {
    slider.onValueChanged.RemoveAllListeners();
    slider.onValueChanged.AddListener(std::move(action));
}

void ZqLuaEventTriggerListener::AddInputFieldOnValueChanged(InputField& field,
                                                            std::function<void(std::string)> action) {
    field.onValueChanged.RemoveAllListeners();
    field.onValueChanged.AddListener(std::move(action));
}

void ZqLuaEventTriggerListener::AddScrollRectOnValueChanged(ScrollRect& view,
                                                            std::function<void(Vector2)> action) {
    view.onValueChanged.RemoveAllListeners();
    view.onValueChanged.AddListener(std::move(action));
}

void ZqLuaEventTriggerListener::AddDropDownOnValueChanged(Dropdown& dropdown,
                                                          std::function<void(int)> action) {
    dropdown.onValueChanged.RemoveAllListeners();
    dropdown.onValueChanged.AddListener(std::move(action));
}

} // namespace zq
