/*
 * Puts both script classes of this directory into one Lua state.
 */
#include "core/behavior/lua/behavior_lua.h"

#include "core/behavior/lua/behavior_lua_classes.h"

namespace zq {

void registerBehaviorLua(lua::LuaState& state) {
    bindZqLuaBehavior(state);
    bindZqLuaEvent(state);
}

} // namespace zq
