#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the Lua host; only registerLuahostLua
// (luahost_lua.cpp) calls them.

// LuaValueInfo: constructor and its four fields.
void bindLuaValueInfo(lua::LuaState& state);

} // namespace zq
