#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The window framework's Lua face: ZqUIMgr's script members (InitConfig from
// the scripts' window list), the window records and their configuration,
// the window base (its preload list is the asset facade's ResourceUnitList),
// and the pointer-event listener with its handler-list types. Requires the
// rows of the engine, the UI toolkit and the asset facade.
void registerUiLua(lua::LuaState& state);

} // namespace zq
