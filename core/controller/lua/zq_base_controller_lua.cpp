/*
 * Exposes the base controller's operations to Lua, with Object as the bound base class.
 */
#include "core/controller/lua/controller_lua_classes.h"
#include "core/controller/zq_base_controller.h"
#include "platform/lua/lua_bind.h"

namespace zq {

// The three On... methods run the engine's callbacks directly: they update hasRegistered_ as an
// engine call would, but do not themselves call setEnabled.
void bindZqBaseController(lua::LuaState& state) {
    using namespace lua;
    using C = ZqBaseController;
    // Virtual: a derived controller's own steps run.
    ClassBuilder<C>(state, "ZqBaseController")
        .base<Object>()
        .method("SetParam", [](C& c, const Value& obj) { c.SetParam(obj); })
        .method("PreDestroy", [](C& c) { c.PreDestroy(); })
        .method("SleepUI", [](C& c) { c.SleepUI(); })
        .method("AwakeUI", [](C& c) { c.AwakeUI(); })
        .method("OnEnable", [](C& c) { c.onEnable(); })
        .method("OnDisable", [](C& c) { c.onDisable(); })
        .method("OnDestroy", [](C& c) { c.onDestroy(); });
}

} // namespace zq
