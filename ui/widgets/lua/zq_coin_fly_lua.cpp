/*
 * Registers the coin-flying component and the coin shadow controller with Lua. Plain members are
 * bound by their address, and lambdas step in where a value needs adapting. The shadow is one such
 * case: the component keeps it in a handle, while scripts read and assign a Transform.
 */
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/skeleton_graphic.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_coin_shadow_ctrl.h"

namespace zq {

void bindZqCoinFlyUtil(lua::LuaState& state) {
    using namespace lua;
    using C = ZqCoinFlyUtil;
    // SetRigName takes both names at once, so the setter of either property passes the other's
    // current value back in. With names a and b, assigning c to rigNormalName calls SetRigName(c,
    // b).
    ClassBuilder<C>(state, "ZqCoinFlyUtil")
        .base<Component>()
        .method("Init", [](C& c, Transform* cam, Transform* box) { c.Init(cam, box); })
        .method("Fly", [](C& c, Transform* start, SkeletonGraphic* box, std::int32_t dropCount) { c.Fly(start, box, dropCount); })
        .staticFunction("SetRigName", [](const std::string& normal, const std::string& open) {
            C::SetRigName(normal, open);
        })
        .staticProperty(
            "rigNormalName", [] { return C::rigNormalName(); },
            [](const std::string& n) { C::SetRigName(n, C::rigOpenName()); })
        .staticProperty(
            "rigOpenName", [] { return C::rigOpenName(); },
            [](const std::string& n) { C::SetRigName(C::rigNormalName(), n); })
        .staticFunction<&C::BezierPoint>("BezierPoint");

    using S = ZqCoinShadowCtrl;
    ClassBuilder<S>(state, "ZqCoinShadowCtrl")
        .base<Component>()
        .field<&S::Height>("Height")
        .property(
            "Shadow", [](S& s) { return s.Shadow.get(); }, [](S& s, Transform* t) { s.Shadow = t; })
        .method<&S::SetShadowHeightPos>("SetShadowHeightPos");
}

} // namespace zq
