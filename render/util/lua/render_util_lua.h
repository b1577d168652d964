#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// ZqUtil's render rows (module "render util"; needs "util", "engine" and
// "render" first): they join the ZqUtil table.
void registerRenderUtilLua(lua::LuaState& state);

} // namespace zq
