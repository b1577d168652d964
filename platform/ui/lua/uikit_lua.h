#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The UI toolkit's Lua face: the controls and images, canvases and canvas
// groups, pointer event data,
// and the event system's input (a click at a point, a drag, typed text) so
// scripts can drive the UI. Requires the engine's row (the scene objects).
void registerUikitLua(lua::LuaState& state);

} // namespace zq
