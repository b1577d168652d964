#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqCfgMgr for the scripts: Init, Destroy, GetConfigsByType,
// GetConfigById and GetCfgItemListByStartIndex. A record type is given as
// its class table (ModelCfg) or its name ("ModelCfg"). The record classes are
// bound without members: scripts hold records and hand them back, but do not
// read fields.
void registerCfgmgrLua(lua::LuaState& state);

} // namespace zq
