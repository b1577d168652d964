#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqEngExtension's script members, ZqOptimizeMgr, and the engine types they
// take (Vector3, the legacy Animation, the float and colour tweens, the
// sliced fillable image) where no earlier module bound them.
void registerExtensionsLua(lua::LuaState& state);

} // namespace zq
