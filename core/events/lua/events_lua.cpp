/*
 * Runs both bindings of the bus on one Lua state.
 */
#include "core/events/lua/events_lua.h"

#include "core/events/lua/events_lua_classes.h"

namespace zq {

void registerEventsLua(lua::LuaState& state) {
    bindZqEventMgr(state);
    bindZqEventType(state);
}

} // namespace zq
