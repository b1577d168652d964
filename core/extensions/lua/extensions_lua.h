#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqEngExtension's script members and ZqOptimizeMgr. The classes they take
// are the platform faces' own: requires the rows "engine" (Transform,
// Vector3), "uikit" (SlicedFilledImage) and "media" (Animation, the tweens).
void registerExtensionsLua(lua::LuaState& state);

} // namespace zq
