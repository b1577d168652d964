#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The content scenes' classes for the scripts (module "scene"; needs "engine" first).
void registerSceneLua(lua::LuaState& state);

} // namespace zq
