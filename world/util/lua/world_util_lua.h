#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The world family's rows of the ZqUtil table: replayFx,
// getParticleDuration, SetParticleSystemStartColor,
// GetTimeLineTrackStartTime, GetClipLength, SetAnimatorFloat, PlaySpineAnim,
// GetSpineAnimTime, SetBattleCostTime, AddBaseLua, CallBaseLuaFunction.
// Requires the util row (the table) and the engine and media rows.
void registerWorldUtilLua(lua::LuaState& state);

} // namespace zq
