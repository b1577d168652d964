/*
 * Exposes ZqBezierFxCurve to Lua, turning the script functions given to StartPlayFxAni into the
 * component's own index callbacks.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "world/fx/lua/fx_lua_classes.h"
#include "world/fx/zq_bezier_fx_curve.h"

namespace zq {

void bindBezierFxCurve(lua::LuaState& state) {
    using namespace lua;
    using B = ZqBezierFxCurve;
    using IndexFn = Delegate<void(int)>;
    // A script function that was left empty becomes a null callback, not a wrapper round nothing,
    // so the component can still tell that none was given.
    const auto wrap = [](IndexFn f) -> B::IndexCallback {
        if (!f) return nullptr;
        return [f](int i) { f(i); };
    };
    ClassBuilder<B>(state, "ZqBezierFxCurve")
        .base<Component>()
        // A component lives on an object: the constructor makes one for it.
        .constructorFn([] {
            return std::static_pointer_cast<B>(
                GameObject::create("ZqBezierFxCurve").addComponent<B>().shared_from_this());
        })
        .method("StartPlayFxAni", [wrap](B& b, IndexFn startCall, IndexFn endCall) {
            b.StartPlayFxAni(wrap(startCall), wrap(endCall));
        });
}

} // namespace zq
