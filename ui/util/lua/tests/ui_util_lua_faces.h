#pragma once
#include "core/util/lua/util_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/lua/uikit_lua.h"
#include "ui/util/lua/ui_util_lua.h"
#include "ui/widgets/lua/widgets_lua.h"

namespace zq::uitest {

// The faces a script of the UI rows sees, in the client's order.
inline void registerUiRowFaces(lua::LuaState& s) {
    registerEngineLua(s);
    registerUikitLua(s);
    registerUtilLua(s);
    registerUiUtilLua(s);
    registerWidgetsLua(s);
}

} // namespace zq::uitest
