#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The window framework's Lua face: ZqUIMgr's script members (InitConfig from
// the scripts' window list), the window records and their configuration,
// preload lists, and the pointer-event listener with its delegate types.
void registerUiLua(lua::LuaState& state);

} // namespace zq
