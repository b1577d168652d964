#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The engine for the scripts: the one owner of its classes' script names
// (Vector2, Vector3, GameObject, Component, Transform, Asset and the asset
// kinds the scripts are handed), and destroyed engine objects read as gone
// (IsNull, errors on use). Every face that takes or returns these classes
// requires this row first. The looper and the routine host of this folder
// are the Lua host's machinery and are not registered here.
void registerEngineLua(lua::LuaState& state);

} // namespace zq
