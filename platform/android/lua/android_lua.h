#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// WebViewObject for the scripts: Load, Show, Hide, Close, url, visible,
// loading and the edge constants.
void registerAndroidLua(lua::LuaState& state);

} // namespace zq
