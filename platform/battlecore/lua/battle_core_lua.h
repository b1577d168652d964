#pragma once

struct lua_State;

namespace zq::battlecore {

// Sets the global table BattleCore on the state, replacing one it holds.
// Its functions keep nothing of the state between calls.
void registerBattleCoreLua(lua_State* L);

} // namespace zq::battlecore
