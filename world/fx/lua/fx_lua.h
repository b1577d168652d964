#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqFxMgr (Instance, PreLoadFx, CreateFx, CreateFxFromPool, DestroyFx,
// FixedUpdate, the trailing arguments defaulted), ZqFxInfo (its operations
// but the Do* steps, a constructor, its shared fields) and the delegate type
// FxLoadFinishDelegate. Requires the engine's row (transforms, vectors).
void registerFxLua(lua::LuaState& state);

} // namespace zq
