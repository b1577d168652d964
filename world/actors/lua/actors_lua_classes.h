#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqActorFly (Run, Fly, BezierPoint, FlyHeight, FlyRangeX, Speed) and
// ZqRigAnimMgr (PlayAnim with a Lua function, StopAnim, PlayRigAnim,
// GetRigAnimTime, a constructor).
void bindAnimationHelpers(lua::LuaState& state);

} // namespace zq
