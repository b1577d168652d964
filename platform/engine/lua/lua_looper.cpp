/*
 * Looks up the three beat functions once, in setState, and calls them from the component's update
 * hooks with the engine's times passed as doubles.
 */
#include "platform/engine/lua/lua_looper.h"

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/lua/lua_state.h"

namespace zq::lua {

namespace {
std::shared_ptr<LuaValueRef> refOf(LuaState& s, const char* name) {
    // A successful pushFunction leaves the function on the Lua stack; the pop below balances it
    // once the reference is taken.
    if (!s.pushFunction(name)) throw LuaError(std::string("the Lua runtime has no ") + name);
    auto r = LuaValueRef::create(s.L(), -1);
    lua_pop(s.L(), 1);
    return r;
}
} // namespace

void LuaLooper::setState(LuaState& state) {
    state.start();
    update_ = refOf(state, "zq.beats.update");
    late_ = refOf(state, "zq.beats.lateUpdate");
    fixed_ = refOf(state, "zq.beats.fixedUpdate");
}

// False before setState, when the reference is null, and again once the reference is no longer
// valid.
bool LuaLooper::hasState() const { return update_ && update_->valid(); }

void LuaLooper::update() {
    if (!hasState()) return;
    GameTime& t = Engine::current().time();
    callLua<void>(*update_, static_cast<double>(t.deltaTime()), static_cast<double>(t.unscaledDeltaTime()));
}

void LuaLooper::lateUpdate() {
    if (!hasState()) return;
    callLua<void>(*late_);
}

void LuaLooper::fixedUpdate() {
    if (!hasState()) return;
    callLua<void>(*fixed_, static_cast<double>(Engine::current().time().fixedDeltaTime()));
}

void useEngineObjectLifetimes() {
    // The check is installed without naming a Lua state, and the lambda captures nothing.
    setDestroyedCheck([](const Object& o) { return zq::detail::isDestroyedObject(o); });
}

} // namespace zq::lua
