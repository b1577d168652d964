#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The SDK bridge for the scripts: SDKAgent, ParamsBuilder and the analytics
// name tables, AndroidPlugin and CubeAgent.
void registerSdkLua(lua::LuaState& state);

} // namespace zq
