#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The preview client's script face: ZqPrefabSysUpdateMgr (its class-wide
// fields and operations), ZqPrefabSysData and PrefabSysUdpClient.
void registerPreviewClientLua(lua::LuaState& state);

} // namespace zq
