#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the update library, one per file of this
// folder; only registerUpdateLua (update_lua.cpp) calls them.
void bindLoadingText(lua::LuaState& state);
void bindZqUpdateMgrNew(lua::LuaState& state);

} // namespace zq
