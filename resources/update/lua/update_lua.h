#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The start-up controller for the scripts: ZqUpdateMgrNew's class-wide
// fields and operations, RootDir, and the loading-hint records it holds
// (LoadingText, HintInfo). Needs registerControllerLua first (its base).
void registerUpdateLua(lua::LuaState& state);

} // namespace zq
