#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the bus, one per file of this folder; only
// registerEventsLua (events_lua.cpp) calls them.

// ZqEventMgr for the scripts: ZqEventMgr.Instance and its members, the static
// Destroy, the five handler constructors (EventNoneHandler(f) ...
// EventLuaHandler(f)) and ZqDelegate's constructor. A plain Lua function
// passed where a handler is expected counts as an EventLuaHandler; a handler
// object picks its own overload. Handlers made from the same function are
// equal, so Unregister finds what Register added.
void bindZqEventMgr(lua::LuaState& state);
// The ids as constants of the class table ZqEventType.
void bindZqEventType(lua::LuaState& state);

} // namespace zq
