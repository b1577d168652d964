/*
 * Binds Restart() for scripts through a lambda that returns nothing, whatever the C++ call gives.
 */
#include "core/main/lua/main_lua_classes.h"
#include "core/main/zq_lua_restarter.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindZqLuaRestarter(lua::LuaState& state) {
    lua::ClassBuilder<ZqLuaRestarter>(state, "ZqLuaRestarter").staticFunction("Restart", [] {
        ZqLuaRestarter::Restart();
    });
}

} // namespace zq
