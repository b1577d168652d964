/*
 * Hands one Lua state to the binder of every widget group in turn, so a single call registers them
 * all.
 */
#include "ui/widgets/lua/widgets_lua.h"

#include "ui/widgets/lua/widgets_lua_classes.h"

namespace zq {

void registerWidgetsLua(lua::LuaState& state) {
    bindZqLoopScrollView(state);
    bindZqListAnimations(state);
    bindZqCountdowns(state);
    bindZqDigitalScrollUtils(state);
    bindZqCoinFlyUtil(state);
    bindZqTextEffects(state);
    bindZqUIControls(state);
}

} // namespace zq
