/*
 * Registers the UI's Lua classes by running both binding functions in turn.
 */
#include "platform/ui/lua/uikit_lua.h"

#include "platform/ui/lua/uikit_lua_classes.h"

namespace zq {

void registerUikitLua(lua::LuaState& state) {
    bindUiControls(state);
    bindEventSystem(state);
}

} // namespace zq
