#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The characters' classes for the scripts, with the animation helpers
// ZqActorFly and ZqRigAnimMgr (module "actors"; needs "engine", "media",
// "sequence" and "cfgmgr" first).
void registerActorsLua(lua::LuaState& state);

} // namespace zq
