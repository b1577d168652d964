/*
 * Declares the binding functions that registerSdkLua calls, each defined beside its lambdas.
 */
#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

void bindSDKAgent(lua::LuaState& state);
void bindParamsBuilder(lua::LuaState& state);
void bindAndroidPlugin(lua::LuaState& state);
void bindCubeAgent(lua::LuaState& state);

} // namespace zq
