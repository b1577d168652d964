#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The UI toolkit's Lua face: scene objects and transforms as the scripts
// see them, the controls, pointer event data, and the event system's input
// (a click at a point, a drag, typed text) so scripts can drive the UI.
void registerUikitLua(lua::LuaState& state);

} // namespace zq
