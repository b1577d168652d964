#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindSceneObjects(lua::LuaState& state);
void bindUiControls(lua::LuaState& state);
void bindEventSystem(lua::LuaState& state);

} // namespace zq
