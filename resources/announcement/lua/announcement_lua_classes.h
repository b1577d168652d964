#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The binding of each class of the announcement library, one per file of
// this folder; only registerAnnouncementLua (announcement_lua.cpp) calls them.
void bindZqAnnouncementRecords(lua::LuaState& state);
void bindZqAnnouncementMgr(lua::LuaState& state);

} // namespace zq
