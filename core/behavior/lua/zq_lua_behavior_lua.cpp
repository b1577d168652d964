/*
 * Exposes ZqLuaBehavior to scripts on top of its base ZqUIBase. The class builder binds the
 * fields, methods and AddTo; GetLuaTable is a raw C function put into the class's global table
 * afterwards, so the builder has to run first. hasParsed and hasInit come with a getter alone, so
 * scripts can read how far a window is but not change it.
 */
#include "core/behavior/lua/behavior_lua_classes.h"
#include "core/behavior/zq_lua_behavior.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"

#include <lua.hpp>

namespace zq {

namespace {

// Lua tables cross as their references; anything else as nil.
void pushRef(lua_State* L, const std::shared_ptr<lua::LuaValueRef>& r) {
    if (r) r->pushOnto(L);
    else lua_pushnil(L);
}

// Argument 1 is the object, as a colon call passes it. luaL_error does not return, so b is not
// null below it; an object without a table gives nil.
int getLuaTable(lua_State* L) {
    auto* b = lua::Stack<ZqLuaBehavior*>::get(L, 1);
    if (!b) return luaL_error(L, "GetLuaTable needs a live ZqLuaBehavior");
    pushRef(L, b->GetLuaTable());
    return 1;
}

} // namespace

void bindZqLuaBehavior(lua::LuaState& state) {
    using namespace lua;
    using B = ZqLuaBehavior;
    ClassBuilder<B>(state, "ZqLuaBehavior")
        .base<ZqUIBase>()
        .field<&B::luaFile>("luaFile")
        .field<&B::autoRun>("autoRun")
        .field<&B::tableName>("tableName")
        .field<&B::sceneName>("sceneName")
        .property("hasParsed", [](B& b) { return b.hasParsed; })
        .property("hasInit", [](B& b) { return b.hasInit; })
        .property("openSoundIdList", [](B& b) { return b.openSoundIdList; })
        .property(
            "uiParam", [](B& b) { return b.uiParam; }, [](B& b, Value v) { b.uiParam = std::move(v); })
        .method<&B::LoadLuaFile>("LoadLuaFile")
        .method<&B::StartLuaFile>("StartLuaFile")
        .method<&B::RunScript>("RunScript")
        .method("CallLuaFunction",
                [](B& b, const std::string& name, std::optional<std::vector<Value>> args) {
                    // A left out list becomes an empty one, so an instance's function still
                    // receives an array, of length 0.
                    b.CallLuaFunction(name, args ? *args : std::vector<Value>{});
                })
        .method("CallLuaFunction",
                [](B& b, const std::string& name, Value p0, Value p1) { b.CallLuaFunction(name, p0, p1); })
        .method<&B::GetLuaValueFromKey>("GetLuaValueFromKey", defaults(Value()))
        .staticFunction("AddTo", [](GameObject& g, const std::string& luaFile) -> B* {
            // Added with an empty file so that its creation loads nothing;
            // the file is then loaded here and started at the start.
            auto& b = g.addComponent<B>();
            // LoadLuaFile reads this field and returns at once while it is empty, so the
            // assignment must come first.
            b.luaFile = luaFile;
            b.LoadLuaFile();
            return &b;
        });
    lua_State* L = state.L();
    // GetLuaTable gives the table itself, not a boxed reference.
    lua_getglobal(L, "ZqLuaBehavior");
    // The push moves the class table from -1 to -2, where setfield looks for it.
    lua_pushcfunction(L, &getLuaTable);
    lua_setfield(L, -2, "GetLuaTable");
    lua_pop(L, 1);
}

} // namespace zq
