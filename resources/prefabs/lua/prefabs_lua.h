#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqPoolMgr, ZqPrefabMgr and ZqPrefabInfo for the scripts.
void registerPrefabsLua(lua::LuaState& state);

} // namespace zq
