#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The announcement board for the scripts: ZqAnnouncementMgr (Instance and
// every operation) and the model's records. Needs the engine's and the
// controller's faces first (transforms, its base).
void registerAnnouncementLua(lua::LuaState& state);

} // namespace zq
