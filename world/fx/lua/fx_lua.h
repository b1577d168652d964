#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqFxMgr (Instance, PreLoadFx, CreateFx, CreateFxFromPool, DestroyFx,
// FixedUpdate, the trailing arguments defaulted), ZqFxInfo (its operations
// but the Do* steps, a constructor, its shared fields), the delegate type
// FxLoadFinishDelegate, the route lines ZqLineRenderer and the two-point
// lines LineManager, ZqBezierFxCurve (StartPlayFxAni, a constructor). Requires the engine's row (transforms, vectors).
void registerFxLua(lua::LuaState& state);

} // namespace zq
