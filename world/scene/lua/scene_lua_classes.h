#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqMapInputController (BindMouseAction), ZqObjMouseEvent (Index, its seven
// event fields, Start) and ZqManorCameraCtrl (its timing fields).
void bindMapInput(lua::LuaState& state);

} // namespace zq
