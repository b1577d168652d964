/*
 * Declares the two binders that registerBehaviorLua runs on one state.
 */
#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindZqLuaBehavior(lua::LuaState& state);
void bindZqLuaEvent(lua::LuaState& state);

} // namespace zq
