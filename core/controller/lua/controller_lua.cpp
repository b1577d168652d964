/*
 * Passes the state on to the controller library's one binder, bindZqBaseController.
 */
#include "core/controller/lua/controller_lua.h"

#include "core/controller/lua/controller_lua_classes.h"

namespace zq {

void registerControllerLua(lua::LuaState& state) { bindZqBaseController(state); }

} // namespace zq
