#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The HTTP service for the scripts: ZqHttpMgr.instance and its four
// SendHttpRequest... members, ZqHttpResponse (constructible, every field
// readable and writable; bytes as a Lua string), HttpRspDelegate(f), the
// ZqMsgType constants. Requires the engine's row (Texture2D).
void registerHttpLua(lua::LuaState& state);

} // namespace zq
