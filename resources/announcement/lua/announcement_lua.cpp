/*
 * Binds the board's classes to a Lua state, the records before the manager.
 */
#include "resources/announcement/lua/announcement_lua.h"

#include "resources/announcement/lua/announcement_lua_classes.h"

namespace zq {

void registerAnnouncementLua(lua::LuaState& state) {
    bindZqAnnouncementRecords(state);
    bindZqAnnouncementMgr(state);
}

} // namespace zq
