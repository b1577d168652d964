/*
 * Declares one binder per widget group; each registers its group's classes on the state, and
 * registerWidgetsLua calls them all.
 */
#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindZqLoopScrollView(lua::LuaState& state);
void bindZqListAnimations(lua::LuaState& state);
void bindZqCountdowns(lua::LuaState& state);
void bindZqDigitalScrollUtils(lua::LuaState& state);
void bindZqCoinFlyUtil(lua::LuaState& state);
void bindZqTextEffects(lua::LuaState& state);
void bindZqUIControls(lua::LuaState& state);

} // namespace zq
