#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the file layer; only registerFilesLua
// (files_lua.cpp) calls them.

// FileUtils for the scripts. Byte arrays are Lua strings; DecryptBuffer
// returns the unscrambled string (Lua strings cannot change in place).
// luaLoadedFiles reads as a set object (Add, Remove, Contains, Clear, Count,
// ToTable) and can be replaced with an array of names.
void bindFileUtils(lua::LuaState& state);

} // namespace zq
