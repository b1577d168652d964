/*
 * Runs the four binders, so one call sets up the whole bridge.
 */
#include "sdk/lua/sdk_lua.h"

#include "sdk/lua/sdk_lua_classes.h"

namespace zq {

void registerSdkLua(lua::LuaState& state) {
    bindParamsBuilder(state);
    bindSDKAgent(state);
    bindAndroidPlugin(state);
    bindCubeAgent(state);
}

} // namespace zq
