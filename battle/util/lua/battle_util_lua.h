#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// ZqUtil's battle rows (module "battle util"; needs "util" first).
void registerBattleUtilLua(lua::LuaState& state);

} // namespace zq
