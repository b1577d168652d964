/*
 * Registers the four groups of render classes in one Lua state, one after another.
 */
#include "platform/render/lua/render_lua.h"

#include "platform/render/lua/render_lua_classes.h"

namespace zq {

void registerRenderLua(lua::LuaState& state) {
    bindImages(state);
    bindMaterials(state);
    bindCameras(state);
    bindRenderSettings(state);
}

} // namespace zq
