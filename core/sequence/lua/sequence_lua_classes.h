#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the sequences, one per file of this folder;
// only registerSequenceLua (sequence_lua.cpp) calls them.

// ZqSequence (constructor, Add, Start, Stop, Pause, Continue, Clear, Update)
// and ZqSequenceCallback(f). Add takes a Lua function or a ZqSequenceCallback;
// the function gets the item's parameters as a table, or nil.
void bindZqSequence(lua::LuaState& state);
// ZqSequenceMgr: instance (read and write), CreateSequence, RemoveFromList.
void bindZqSequenceMgr(lua::LuaState& state);

} // namespace zq
