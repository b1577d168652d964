#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The render stand-in's Lua face (module "render"; needs "engine" first).
void registerRenderLua(lua::LuaState& state);

} // namespace zq
