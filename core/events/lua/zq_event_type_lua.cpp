/*
 * Copies each name and value of ZqEventType::All() into constants on the Lua class table.
 */
#include "core/events/zq_event_type.h"
#include "core/events/lua/events_lua_classes.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindZqEventType(lua::LuaState& state) {
    lua::ClassBuilder<ZqEventType> b(state, "ZqEventType");
    for (const auto& e : ZqEventType::All()) b.constant(e.name, e.value);
}

} // namespace zq
