#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// ZqUtil's world rows (module "world util"; needs "util" and "engine" first).
void registerWorldUtilLua(lua::LuaState& state);

} // namespace zq
