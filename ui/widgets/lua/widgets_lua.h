#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The widgets' Lua face: ZqLoopScrollView (its settings, operations,
// enumerations and callback types), ZqCellInfo, ZqDraggableItem as a type,
// ZqPlayItemAni, ZqLivenessAni, both countdowns, ZqDigitalScrollUtils,
// ZqCoinFlyUtil and ZqCoinShadowCtrl.
void registerWidgetsLua(lua::LuaState& state);

} // namespace zq
