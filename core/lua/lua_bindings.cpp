/*
 * Binds the event bus and its types, file access, a value record and the restarter to one Lua
 * state through a single call.
 */
#include "core/events/lua/zq_events_lua.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_value_info.h"
#include "core/lua/zq_lua_restarter.h"
#include "platform/lua/lua_bind.h"
#include "resources/files/file_utils_lua.h"

namespace zq {

namespace {

// The unnamed namespace keeps this apart from the zq function of the same name declared in
// luahost_lua_classes.h. Including that header here would make the call below ambiguous.
void bindLuaValueInfo(lua::LuaState& state) {
    lua::ClassBuilder<LuaValueInfo>(state, "LuaValueInfo")
        .constructor<>()
        .field("name", &LuaValueInfo::name)
        .field("valueType", &LuaValueInfo::valueType)
        .field("valueStr", &LuaValueInfo::valueStr)
        .field("isValue", &LuaValueInfo::isValue);
}

void bindZqLuaRestarter(lua::LuaState& state) {
    // Returns nothing: the restarter belongs to the engine, not the script.
    lua::ClassBuilder<ZqLuaRestarter>(state, "ZqLuaRestarter").staticFunction("Restart", [] {
        ZqLuaRestarter::Restart();
    });
}

} // namespace

void registerLuaBindings(lua::LuaState& state) {
    bindZqEventMgr(state);
    bindZqEventType(state);
    bindFileUtils(state);
    bindLuaValueInfo(state);
    bindZqLuaRestarter(state);
}

} // namespace zq
