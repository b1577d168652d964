/*
 * Keeps Lua values reachable from C++ through a slot in their state's registry, and puts them back
 * on a stack when they are needed. References hold the state only by a weak token, so one that
 * outlives its state never reaches into the closed one.
 */
#include "platform/lua/lua_delegate.h"

#include "platform/base/log.h"

namespace zq::lua {

std::shared_ptr<LuaValueRef> LuaValueRef::create(lua_State* L, int idx) {
    LuaState* s = LuaState::from(L);
    if (!s) throw LuaError("not a state of the binding layer");
    std::shared_ptr<LuaValueRef> r(new LuaValueRef());
    r->token_ = s->token();
    r->serial_ = s->serial();
    r->identity_ = lua_topointer(L, idx);
    lua_pushvalue(L, idx);
    r->ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    return r;
}

LuaValueRef::~LuaValueRef() {
    if (auto t = token_.lock()) luaL_unref(t->L, LUA_REGISTRYINDEX, ref_);
}

lua_State* LuaValueRef::push() const {
    auto t = token_.lock();
    if (!t) return nullptr;
    if (!lua_checkstack(t->L, 1)) throw LuaError("no stack space left on the Lua main thread");
    lua_rawgeti(t->L, LUA_REGISTRYINDEX, ref_);
    return t->L;
}

void LuaValueRef::pushOnto(lua_State* L) const {
    auto t = token_.lock();
    LuaState* s = t ? LuaState::from(L) : nullptr;
    // A registry index has meaning only in the state that issued it; another state may hold
    // something else at that number.
    if (s && s->serial() == serial_) lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    else lua_pushnil(L);
}

namespace detail {
void logInertCall() { EngineLog::instance().warning("Lua handler not called: its Lua state is closed"); }
} // namespace detail

} // namespace zq::lua
