/*
 * Declares the two binding functions that registerUikitLua() runs on a Lua state.
 */
#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindUiControls(lua::LuaState& state);
void bindEventSystem(lua::LuaState& state);

} // namespace zq
