#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The content system's handles for the scripts: DownloadOperation (an
// AsyncOperation of the engine face) with its byte counts, its status
// ("None", "Succeeded", "Failed") and whether it was given back.
void registerContentLua(lua::LuaState& state);

} // namespace zq
