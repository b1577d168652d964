/*
 * Registers the window framework's classes with a Lua state through four bind functions.
 */
#include "ui/lua/ui_lua.h"

#include "ui/lua/ui_lua_classes.h"

namespace zq {

void registerUiLua(lua::LuaState& state) {
    bindZqUIRecords(state);
    bindZqUIBase(state);
    bindZqUIMgr(state);
    bindZqLuaEventTriggerListener(state);
}

} // namespace zq
