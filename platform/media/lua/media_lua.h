#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The media stand-in for the scripts, the one owner of its classes' script
// names: Tween (Kill, isActive, duration), FloatTween (startValue,
// endValue), ColorTween, and the legacy Animation (Play, CrossFade, clip).
// Audio classes join here as the scripts come to need them. Requires the
// engine's row (Animation is a Component).
void registerMediaLua(lua::LuaState& state);

} // namespace zq
