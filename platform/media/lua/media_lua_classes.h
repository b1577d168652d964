#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The media face's parts, each binding one family of classes.
void bindAnimatorsLua(lua::LuaState& state);
void bindSkeletonsAndTimelinesLua(lua::LuaState& state);
void bindParticlesAndVideoLua(lua::LuaState& state);
void bindAudioLua(lua::LuaState& state);
void bindVirtualCamerasLua(lua::LuaState& state);

} // namespace zq
