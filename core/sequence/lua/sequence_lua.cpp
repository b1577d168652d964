/*
 * Hands one Lua state to the two sequence binders in turn.
 */
#include "core/sequence/lua/sequence_lua.h"

#include "core/sequence/lua/sequence_lua_classes.h"

namespace zq {

void registerSequenceLua(lua::LuaState& state) {
    bindZqSequence(state);
    bindZqSequenceMgr(state);
}

} // namespace zq
