#include "battle/util/lua/battle_util_lua.h"

#include "battle/util/zq_util_battle.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void registerBattleUtilLua(lua::LuaState& state) {
    lua::bindFunction(state, "ZqUtil.ShowCameraMask",
                      [](bool isNeed) { ZqUtilBattle::ShowCameraMask(isNeed); });
}

} // namespace zq
