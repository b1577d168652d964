/*
 * Registers the script classes of the update library, the hint records before the controller that
 * holds them.
 */
#include "resources/update/lua/update_lua.h"

#include "resources/update/lua/update_lua_classes.h"

namespace zq {

void registerUpdateLua(lua::LuaState& state) {
    bindLoadingText(state);
    bindZqUpdateMgrNew(state);
}

} // namespace zq
