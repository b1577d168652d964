/*
 * Gathers the four asset binding functions behind one call that fills a Lua state.
 */
#include "resources/assets/lua/assets_lua.h"

#include "resources/assets/lua/assets_lua_classes.h"

namespace zq {

void registerAssetsLua(lua::LuaState& state) {
    bindZqResMgr(state);
    bindAddressableAssetManager(state);
    bindResourceUnits(state);
    bindLegacyBundles(state);
}

} // namespace zq
