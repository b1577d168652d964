#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The effect, animation and Lua-call rows of the world family (replayFx,
// getParticleDuration, SetParticleSystemStartColor, GetTimeLineTrackStartTime,
// GetClipLength, SetAnimatorFloat, PlaySpineAnim, GetSpineAnimTime,
// SetBattleCostTime, AddBaseLua, CallBaseLuaFunction); registerWorldUtilLua calls it.
void bindWorldUtilFxLua(lua::LuaState& state);

} // namespace zq
