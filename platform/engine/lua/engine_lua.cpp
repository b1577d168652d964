/*
 * Installs the check for destroyed objects, then binds the engine's script classes group by group.
 */
#include "platform/engine/lua/engine_lua.h"

#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/engine/lua/lua_looper.h"

namespace zq {

void registerEngineLua(lua::LuaState& state) {
    lua::useEngineObjectLifetimes();
    bindMath(state);
    bindSceneObjects(state);
    bindAssetKinds(state);
    bindInput(state);
}

} // namespace zq
