#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// ZqUtil's UI and text families for the scripts: their members join the one
// "ZqUtil" table (bound by registerUtilLua, which must come first) rather
// than a class of their own, so scripts call ZqUtil.SetColorToGray(...).
void registerUiUtilLua(lua::LuaState& state);

} // namespace zq
