/*
 * Registers the entry layer by handing the state to its class binding.
 */
#include "core/main/lua/main_lua.h"

#include "core/main/lua/main_lua_classes.h"

namespace zq {

void registerMainLua(lua::LuaState& state) { bindZqLuaRestarter(state); }

} // namespace zq
