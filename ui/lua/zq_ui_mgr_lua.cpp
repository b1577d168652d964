/*
 * Exposes the window manager to scripts and turns their window list into configuration entries.
 * InitConfig receives a Lua table, readConfig walks its rows and readEntry converts one row, after
 * which the manager gets the finished list. Both readers work on the caller's own Lua stack and
 * must leave it as they found it. The other members forward to the manager, with script callbacks
 * converted on the way.
 */
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "ui/lua/ui_lua_callbacks.h"
#include "ui/lua/ui_lua_classes.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

#include <lua.hpp>

namespace zq {

namespace {

using namespace ui_lua;

// One entry of the scripts' window list: each key is absent unless it holds
// a value of its kind.
ZqUIConfigEntry readEntry(lua_State* L, int t) {
    // t has to be an absolute index. Each lua_getfield pushes a value, so a relative index such as
    // -1 would then point at that value instead of the row.
    ZqUIConfigEntry e;
    lua_getfield(L, t, "name");
    // The exact type is tested because lua_isstring also accepts numbers, which would then pass as
    // names.
    if (lua_type(L, -1) == LUA_TSTRING) e.name = lua_tostring(L, -1);
    lua_pop(L, 1);
    // Stores the number as it is, with its given mark set: 1.9, 1e300 and even a NaN pass through
    // here, and the configuration truncates, clamps or drops them later. Text such as '3' does not
    // count as a number.
    auto num = [&](const char* key, ZqUIConfigEntry::Num& out) {
        lua_getfield(L, t, key);
        if (lua_type(L, -1) == LUA_TNUMBER) out = {true, lua_tonumber(L, -1)};
        lua_pop(L, 1);
    };
    // A false is stored as given, which is not the same as an absent key: forbidOtherUITouch =
    // false overrides a default of true. Anything but a boolean, such as 'yes', leaves the key
    // absent.
    auto flag = [&](const char* key, ZqUIConfigEntry::Flag& out) {
        lua_getfield(L, t, key);
        if (lua_type(L, -1) == LUA_TBOOLEAN) out = {true, lua_toboolean(L, -1) != 0};
        lua_pop(L, 1);
    };
    num("uiSize", e.uiSize);
    num("layer", e.layer);
    num("effectIn", e.effectIn);
    num("effectOut", e.effectOut);
    num("overrideSortingOrder", e.overrideSortingOrder);
    flag("hideOtherWhenOpen", e.hideOtherWhenOpen);
    flag("forbidOtherUITouch", e.forbidOtherUITouch);
    flag("needBlurBg", e.needBlurBg);
    flag("openUIAdaptive", e.openUIAdaptive);
    flag("asyncLoad", e.asyncLoad);
    return e;
}

std::vector<ZqUIConfigEntry> readConfig(lua::TableArg table) {
    // This is the thread that made the call, possibly a coroutine; the table lies on its stack and
    // could not be found on the main one.
    lua_State* L = table.L;
    const int t = table.index;
    const int top = lua_gettop(L);
    std::vector<ZqUIConfigEntry> out;
    // Only the array part counts: rows under text keys are not read, and a nil inside the list may
    // end it early.
    int n = static_cast<int>(lua_objlen(L, t));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, t, i);
        // Rows that are not tables are skipped. The others keep their order, which decides which
        // of two equal names wins. The row was just pushed, so the top of the stack is its
        // absolute index.
        if (lua_istable(L, -1)) out.push_back(readEntry(L, lua_gettop(L)));
        // Drops the row before the next one is pushed, so a long list does not grow the stack.
        lua_settop(L, top);
    }
    return out;
}

} // namespace

void bindZqUIMgr(lua::LuaState& state) {
    using namespace lua;
    // Gives the two callback types names in Lua, so that a callback read back from a record has a
    // type there.
    bindDelegateType<void(std::string)>(state, "ZqUIPathCallback");
    bindDelegateType<void(ZqUIInstancePtr)>(state, "ZqUILoadDone");
    using M = ZqUIMgr;
    // RemoveSubUI takes either a record or a name with its object. For RemoveAllUI an omitted
    // exclude list becomes a null pointer, while an empty table becomes a pointer to an empty
    // list; the pointer refers to the call's own argument and is valid only during the call.
    ClassBuilder<M>(state, "ZqUIMgr")
        .base<Component>()
        .staticProperty("instance", []() { return M::Instance(); })
        .staticProperty("Instance", []() { return M::Instance(); })
        .staticProperty<&M::Get_TOP_SORTING_ORDER>("Get_TOP_SORTING_ORDER")
        .property<&M::transUIRoot, &M::setTransUIRoot>("transUIRoot")
        .property<&M::uiCamera, &M::setUICamera>("uiCamera")
        .property<&M::clickFx, &M::setClickFx>("clickFx")
        .field<&M::isOpenUIAdaptive>("isOpenUIAdaptive")
        .method("InitConfig", [](M& m, TableArg table) { m.InitConfig(readConfig(table)); })
        .method(
            "CreateUI",
            [](M& m, const std::string& name, Value param, PathFn notReady, DoneFn ok, PathFn fail) {
                // An omitted callback is an empty delegate, which path and done turn into nullptr,
                // so the manager sees that there is none instead of getting one that does nothing.
                m.CreateUI(name, param, path(notReady), done(ok), path(fail));
            },
            defaults(Value(), PathFn(), DoneFn(), PathFn()))
        .method(
            "CreateSubUI",
            [](M& m, const std::string& name, Value param, Transform* parent, PathFn notReady, DoneFn ok,
               PathFn fail) {
                // Unlike CreateUI, this hands the manager's result back to the script.
                return m.CreateSubUI(name, param, parent, path(notReady), done(ok), path(fail));
            },
            defaults(Value(), static_cast<Transform*>(nullptr), PathFn(), DoneFn(), PathFn()))
        .method("RemoveSubUI", [](M& m, ZqUIInstancePtr r) { m.RemoveSubUI(r); })
        .method("RemoveSubUI", [](M& m, const std::string& name, GameObject* go) { m.RemoveSubUI(name, go); })
        .method<&M::RemoveUI>("RemoveUI", defaults(false, true))
        .method(
            "RemoveAllUI",
            [](M& m, std::optional<std::vector<std::string>> exclude, bool alwaysHide, bool updateStack,
               bool force) { m.RemoveAllUI(exclude ? &*exclude : nullptr, alwaysHide, updateStack, force); },
            defaults(std::optional<std::vector<std::string>>(), false, true, false))
        .method<&M::ClearAlwaysHideSign>("ClearAlwaysHideSign")
        .method<&M::SetAllCacheUIClickState>("SetAllCacheUIClickState")
        .method<&M::GetUIByName>("GetUIByName")
        .method<&M::GetStackUICount>("GetStackUICount")
        .method<&M::IsUIActive>("IsUIActive")
        .method<&M::IsUISleep>("IsUISleep")
        .method<&M::GetTopUI>("GetTopUI")
        .method<&M::GetBottomUI>("GetBottomUI");
}

} // namespace zq
