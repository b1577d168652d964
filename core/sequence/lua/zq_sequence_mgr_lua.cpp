/*
 * Gives scripts the sequence manager: its instance can be read and replaced, nil included, and
 * CreateSequence returns a shared pointer, so a sequence is owned by the manager's list and its
 * holder together.
 */
#include "core/sequence/lua/sequence_lua_classes.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindZqSequenceMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqSequenceMgr;
    ClassBuilder<M>(state, "ZqSequenceMgr")
        .base<Object>()
        .staticProperty(
            "instance", []() -> M* { return M::Instance(); }, [](M* m) { M::SetInstance(m); })
        .method("CreateSequence", [](M& m) { return m.CreateSequence(); })
        .method("RemoveFromList", [](M& m, ZqSequence* s) { m.RemoveFromList(s); });
}

} // namespace zq
