/*
 * Runs the preview client's three class binders, one after another, on the given Lua state.
 */
#include "devtools/preview/lua/preview_client_lua.h"

#include "devtools/preview/lua/preview_client_lua_classes.h"

namespace zq {

void registerPreviewClientLua(lua::LuaState& state) {
    bindZqPrefabSysUpdateMgr(state);
    bindZqPrefabSysData(state);
    bindPrefabSysUdpClient(state);
}

} // namespace zq
