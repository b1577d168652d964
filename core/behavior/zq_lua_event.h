#pragma once
#include <map>
#include <memory>
#include <string>

namespace zq {

namespace lua {
class LuaValueRef;
}
class GameObject;
class Transform;

// Attaches script functions to UI controls: a button's click, or a value
// change of a slider, input field, toggle, drop-down or scroll bar. One
// function per control object name, so the scripts can release them by name
// or all at once; a released function is never called again.
class ZqLuaEvent {
public:
    using LuaFunc = std::shared_ptr<lua::LuaValueRef>;

    // Each throws std::runtime_error for a name already registered or an
    // object without the control; in both cases nothing is registered.
    static void AddBtnClick(Transform* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddBtnClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddSliderClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddInputFieldClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddToggleClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddDropdownClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);
    static void AddScrollbarClick(GameObject* go, const LuaFunc& luaFunc, const LuaFunc& instance);

    static void RemoveBtnClick(Transform* go);
    static void ClearBtnClick();

    // The registry: control object name -> function.
    static std::map<std::string, LuaFunc>& buttons();
};

} // namespace zq
