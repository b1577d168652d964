/*
 * Connects script functions to control events through one registry shared by all control kinds.
 * Adding puts the function under the object's name and hangs a listener on the control; the
 * listener looks the name up again at each firing. Removing or clearing touches the registry
 * alone: the listener stays on the control and finds nothing to call.
 */
#include "core/behavior/zq_lua_event.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

#include <stdexcept>

namespace zq {

namespace {

// What a control's listener calls: the function while it is still the one
// registered under the name (a released or replaced one calls nothing).
template <class Arg>
std::function<void()> makeCall(std::string name, ZqLuaEvent::LuaFunc fn, ZqLuaEvent::LuaFunc instance,
                               Arg* go) {
    // The weak hold keeps the listener out of the function's ownership, so erasing the entry can
    // free the function while the listener remains. The instance is captured strongly and lives at
    // least as long as the listener.
    std::weak_ptr<lua::LuaValueRef> weakFn = fn;
    Ref<Arg> target(go);
    return [name = std::move(name), weakFn, instance, target] {
        // Locking gives a strong hold for the whole call, so the function survives even if it
        // clears its own entry while running.
        auto fn = weakFn.lock();
        auto& reg = ZqLuaEvent::buttons();
        auto it = reg.find(name);
        // Comparing the functions matters when a name was released and taken again: the old
        // listener finds the new function under its name and must not call it.
        if (!fn || it == reg.end() || it->second != fn) return;
        Arg* g = target.get();
        // The instance goes first, as the self of a Lua method; without one the object is the sole
        // argument.
        if (instance) lua::callLua<void>(*fn, Value(std::static_pointer_cast<LuaRef>(instance)), g);
        else lua::callLua<void>(*fn, g);
    };
}

void enter(const std::string& name, const ZqLuaEvent::LuaFunc& fn) {
    auto& reg = ZqLuaEvent::buttons();
    if (reg.count(name))
        throw std::runtime_error("ZqLuaEvent: a function is already registered for \"" + name + "\"");
    reg.emplace(name, fn);
}

template <class Control, class Arg>
Control& controlOf(GameObject& g, Arg*, const char* kind) {
    Control* c = g.getComponent<Control>();
    if (!c) throw std::runtime_error(std::string("ZqLuaEvent: \"") + g.name() + "\" has no " + kind);
    return *c;
}

template <class Control, class Arg, class Hook>
void add(Arg* go, GameObject* obj, const ZqLuaEvent::LuaFunc& fn, const ZqLuaEvent::LuaFunc& instance,
         const char* kind, Hook hook) {
    // A null object or function is ignored without an error, unlike a taken name or a missing
    // control.
    if (!go || !obj || !fn) return;
    const std::string& name = obj->name();
    if (ZqLuaEvent::buttons().count(name))
        throw std::runtime_error("ZqLuaEvent: a function is already registered for \"" + name + "\"");
    // The control is checked before the name goes in: a wrong object must
    // not leave an entry that blocks the name.
    Control& c = controlOf<Control>(*obj, go, kind);
    enter(name, fn);
    hook(c, makeCall(name, fn, instance, go));
}

} // namespace

std::map<std::string, ZqLuaEvent::LuaFunc>& ZqLuaEvent::buttons() {
    static std::map<std::string, LuaFunc> registry;
    return registry;
}

// The control and the name come from the Transform's game object, but the script is handed the
// Transform itself.
void ZqLuaEvent::AddBtnClick(Transform* go, const LuaFunc& f, const LuaFunc& self) {
    add<Button>(go, go ? &go->gameObject() : nullptr, f, self, "Button",
                [](Button& b, std::function<void()> call) { b.onClick.AddListener(std::move(call)); });
}

void ZqLuaEvent::AddBtnClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<Button>(go, go, f, self, "Button",
                [](Button& b, std::function<void()> call) { b.onClick.AddListener(std::move(call)); });
}

void ZqLuaEvent::AddSliderClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<Slider>(go, go, f, self, "Slider", [](Slider& c, std::function<void()> call) {
        // The new value is dropped, as in the value-change listeners below: the script function
        // gets the object, not the value.
        c.onValueChanged.AddListener([call](float) { call(); });
    });
}

void ZqLuaEvent::AddInputFieldClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<InputField>(go, go, f, self, "InputField", [](InputField& c, std::function<void()> call) {
        c.onValueChanged.AddListener([call](std::string) { call(); });
    });
}

void ZqLuaEvent::AddToggleClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<Toggle>(go, go, f, self, "Toggle", [](Toggle& c, std::function<void()> call) {
        c.onValueChanged.AddListener([call](bool) { call(); });
    });
}

void ZqLuaEvent::AddDropdownClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<Dropdown>(go, go, f, self, "Dropdown", [](Dropdown& c, std::function<void()> call) {
        c.onValueChanged.AddListener([call](int) { call(); });
    });
}

void ZqLuaEvent::AddScrollbarClick(GameObject* go, const LuaFunc& f, const LuaFunc& self) {
    add<Scrollbar>(go, go, f, self, "Scrollbar", [](Scrollbar& c, std::function<void()> call) {
        c.onValueChanged.AddListener([call](float) { call(); });
    });
}

void ZqLuaEvent::RemoveBtnClick(Transform* go) {
    if (!go) return;
    // Names are not kept per control kind, so this releases a slider's or toggle's function too.
    // The object must still bear the name it was added under; an unknown name changes nothing.
    buttons().erase(go->gameObject().name());
}

void ZqLuaEvent::ClearBtnClick() { buttons().clear(); }

} // namespace zq
