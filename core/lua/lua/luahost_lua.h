#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The Lua host's own classes for the scripts: LuaValueInfo.
void registerLuahostLua(lua::LuaState& state);

} // namespace zq
