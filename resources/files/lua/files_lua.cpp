/*
 * Gives start-up code one call that adds the file classes to a Lua state.
 */
#include "resources/files/lua/files_lua.h"

#include "resources/files/lua/files_lua_classes.h"

namespace zq {

void registerFilesLua(lua::LuaState& state) { bindFileUtils(state); }

} // namespace zq
