#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The route lines (ZqLineRenderer) and the pooled two-point lines (LineManager).
void bindLines(lua::LuaState& state);
// The effects along Bezier curves: StartPlayFxAni with its two index callbacks.
void bindBezierFxCurve(lua::LuaState& state);

} // namespace zq
