/*
 * Lets scripts attach Lua functions to UI controls and take button handlers off again. Each Add
 * call turns its function and its optional self into references through refOf before ZqLuaEvent is
 * entered, so an argument of the wrong kind stops the call with nothing registered. Buttons can be
 * named by Transform or GameObject, the other controls by GameObject.
 */
#include "core/behavior/lua/behavior_lua_classes.h"
#include "core/behavior/zq_lua_event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"

namespace zq {

namespace {

using F = ZqLuaEvent::LuaFunc;

// A function or table argument as its reference (nil: none); other kinds are refused.
F refOf(const Value& v, const char* what) {
    // For self a null reference means there is no owner: the handler then gets the object as its
    // first argument.
    if (v.isNull()) return nullptr;
    // When the value carries no such reference the cast gives null, and the error names the
    // argument, for example "ZqLuaEvent: self must be a Lua value".
    auto r = std::dynamic_pointer_cast<lua::LuaValueRef>(v.asLua());
    if (!r) throw lua::LuaArgError(std::string("ZqLuaEvent: ") + what + " must be a Lua value");
    return r;
}

} // namespace

void bindZqLuaEvent(lua::LuaState& state) {
    using namespace lua;
    using E = ZqLuaEvent;
    ClassBuilder<E>(state, "ZqLuaEvent")
        .constructor<>()
        .staticFunction(
            "AddBtnClick",
            [](Transform* go, Value f, Value self) {
                // A script that leaves out self gets the default Value(), which refOf turns into a
                // null reference.
                E::AddBtnClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddBtnClick",
            [](GameObject* go, Value f, Value self) {
                // Same name as the entry above; the type of the first argument tells the two
                // apart.
                E::AddBtnClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddSliderClick",
            [](GameObject* go, Value f, Value self) {
                E::AddSliderClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddInputFieldClick",
            [](GameObject* go, Value f, Value self) {
                E::AddInputFieldClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddToggleClick",
            [](GameObject* go, Value f, Value self) {
                E::AddToggleClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddDropdownClick",
            [](GameObject* go, Value f, Value self) {
                E::AddDropdownClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction(
            "AddScrollbarClick",
            [](GameObject* go, Value f, Value self) {
                E::AddScrollbarClick(go, refOf(f, "the function"), refOf(self, "self"));
            },
            defaults(Value()))
        .staticFunction("RemoveBtnClick", [](Transform* go) { E::RemoveBtnClick(go); })
        .staticFunction<&E::ClearBtnClick>("ClearBtnClick");
}

} // namespace zq
