#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The timed sequences for the scripts: ZqSequence, ZqSequenceCallback (made
// from a Lua function) and ZqSequenceMgr.instance with its members.
void registerSequenceLua(lua::LuaState& state);

} // namespace zq
