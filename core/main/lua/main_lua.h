#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The entry layer for the scripts: ZqLuaRestarter.Restart().
void registerMainLua(lua::LuaState& state);

} // namespace zq
