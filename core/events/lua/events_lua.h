#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The event bus for the scripts: ZqEventMgr with its handler kinds and
// ZqDelegate, and the ids as constants of ZqEventType.
void registerEventsLua(lua::LuaState& state);

} // namespace zq
