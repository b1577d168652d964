/*
 * Adds two functions to the scripts' ZqUtil table, each handing its argument straight to
 * ZqUtilBattle, so no battle state is kept here.
 */
#include "battle/util/lua/battle_util_lua.h"

#include "battle/util/zq_util_battle.h"
#include "platform/lua/lua_bind.h"
#include "world/actors/zq_actor_loader.h"

namespace zq {

void registerBattleUtilLua(lua::LuaState& state) {
    lua::bindFunction(state, "ZqUtil.ShowCameraMask",
                      [](bool isNeed) { ZqUtilBattle::ShowCameraMask(isNeed); });
    lua::bindFunction<&ZqUtilBattle::GetActorLloadByChar>(state, "ZqUtil.GetActorLloadByChar");
}

} // namespace zq
