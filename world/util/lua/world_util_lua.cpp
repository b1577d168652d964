/*
 * Adds the camera shake, lightmap and time-of-day functions of ZqUtilWorld to the Lua table
 * ZqUtil, then has the effect rows bound to the same state.
 */
#include "world/util/lua/world_util_lua.h"
#include "world/util/lua/world_util_fx_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "world/util/zq_util_world.h"

namespace zq {

void registerWorldUtilLua(lua::LuaState& state) {
    lua::bindFunction(state, "ZqUtil.CameraSKShake",
                      [](std::int32_t shakeId, bool isHighLight) { ZqUtilWorld::CameraSKShake(shakeId, isHighLight); });
    lua::bindFunction(state, "ZqUtil.CameraSKPause", [] { ZqUtilWorld::CameraSKPause(); });
    lua::bindFunction(state, "ZqUtil.CameraSKContinue", [] { ZqUtilWorld::CameraSKContinue(); });
    lua::bindFunction(state, "ZqUtil.SetGlobalStartLightmapIndex",
                      [](std::int32_t start) { ZqUtilWorld::SetGlobalStartLightmapIndex(start); });
    // A nil root is accepted and does nothing, so scripts need not test for it.
    lua::bindFunction(state, "ZqUtil.RefreshTODSetting",
                      [](Transform* root) { ZqUtilWorld::RefreshTODSetting(root); });
    // Callers register the whole family through this one call; without it the effect rows would be
    // missing from ZqUtil.
    bindWorldUtilFxLua(state);
}

} // namespace zq
