#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The characters' classes for the scripts (module "actors"; needs "engine",
// "sequence" and "cfgmgr" first).
void registerActorsLua(lua::LuaState& state);

} // namespace zq
