/*
 * Registers the Lua host's one script class by forwarding to its binder.
 */
#include "core/lua/lua/luahost_lua.h"

#include "core/lua/lua/luahost_lua_classes.h"

namespace zq {

void registerLuahostLua(lua::LuaState& state) { bindLuaValueInfo(state); }

} // namespace zq
