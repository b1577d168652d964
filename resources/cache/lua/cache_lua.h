#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The URL download cache for the scripts: ZqCacheMgr.instance (read and
// write) and its three DownLoad forms, told apart by the callback's kind:
// DownLoad(url, f) for a texture, DownLoadSprite and DownLoadClip by name
// (a Lua function has no parameter types to choose an overload by).
// Requires the engine's row (the asset kinds it hands over).
void registerCacheLua(lua::LuaState& state);

} // namespace zq
