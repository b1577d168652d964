#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the controller library, one per file of this
// folder; only registerControllerLua (controller_lua.cpp) calls them.
void bindZqBaseController(lua::LuaState& state);

} // namespace zq
