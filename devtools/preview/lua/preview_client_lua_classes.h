/*
 * Declares the binders that registerPreviewClientLua calls, with LuaState known by name alone.
 */
#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindZqPrefabSysUpdateMgr(lua::LuaState& state);
void bindZqPrefabSysData(lua::LuaState& state);
void bindPrefabSysUdpClient(lua::LuaState& state);

} // namespace zq
