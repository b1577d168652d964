#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the entry layer; only registerMainLua
// (main_lua.cpp) calls them.

// ZqLuaRestarter: the static Restart(), which returns nothing (the restarter
// belongs to the engine, not to the script).
void bindZqLuaRestarter(lua::LuaState& state);

} // namespace zq
