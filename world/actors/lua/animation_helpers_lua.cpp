/*
 * Binds the flight component and the skeletal animation manager to Lua. Most members are bound
 * directly by pointer; PlayAnim goes through a lambda because its completion function must be
 * converted first.
 */
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/media/skeleton_graphic.h"
#include "world/actors/lua/actors_lua_classes.h"
#include "world/actors/zq_actor_fly.h"
#include "world/actors/zq_rig_anim_mgr.h"

namespace zq {

void bindAnimationHelpers(lua::LuaState& state) {
    using namespace lua;
    using F = ZqActorFly;
    ClassBuilder<F>(state, "ZqActorFly")
        .base<Component>()
        .method<&F::Run>("Run")
        .method<&F::Fly>("Fly")
        .method<&F::BezierPoint>("BezierPoint")
        .field<&F::FlyHeight>("FlyHeight")
        .field<&F::FlyRangeX>("FlyRangeX")
        .field<&F::Speed>("Speed");

    using R = ZqRigAnimMgr;
    // The manager's functions are static, so scripts call them with a dot. The constructor merely
    // gives scripts an object to hold.
    ClassBuilder<R>(state, "ZqRigAnimMgr")
        .constructorFn([] { return std::make_shared<R>(); })
        .staticFunction(
            "PlayAnim",
            [](SkeletonGraphic* graphic, const std::string& name, Delegate<void()> fn, bool loop, int track) {
                std::function<void()> call;
                // The std::function stays empty when the script gave no function, so PlayAnim can
                // tell that there is nothing to call. The capture copies the delegate, which keeps
                // it usable after this call returns.
                if (fn) call = [fn] { fn(); };
                R::PlayAnim(graphic, name, std::move(call), loop, track);
            },
            defaults(false, 0))
        .staticFunction<&R::PlayRigAnim>("PlayRigAnim", defaults(false, 0))
        .staticFunction<&R::StopAnim>("StopAnim", defaults(0, 0.f))
        .staticFunction<&R::GetRigAnimTime>("GetRigAnimTime");
}

} // namespace zq
