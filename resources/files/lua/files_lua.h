#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The file layer for the scripts: FileUtils.
void registerFilesLua(lua::LuaState& state);

} // namespace zq
