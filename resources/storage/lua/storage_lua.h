#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqStorageTool for the scripts: GetString, SetString, SaveData, GetInt,
// SetInt, GetFloat and SetFloat (defaults may be left out).
void registerStorageLua(lua::LuaState& state);

} // namespace zq
