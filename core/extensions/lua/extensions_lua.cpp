/*
 * Makes the extension helpers and the optimize switches callable from Lua scripts. One entry point
 * runs two binders on the given state, and each binder describes one C++ class through a builder
 * chain. Functions with a single signature are bound by address, while overloaded ones go through
 * small lambdas that fix the argument types. The binders keep no state of their own.
 */
#include "core/extensions/lua/extensions_lua.h"

#include "core/extensions/zq_eng_extension.h"
#include "core/extensions/zq_optimize_mgr.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/tween.h"
#include "platform/ui/sliced_filled_image.h"

namespace zq {

using ZqFw::ZqEngExtension;
using ZqFw::ZqOptimizeMgr;

namespace {

using FloatFn = Delegate<void(float)>;

void bindZqEngExtension(lua::LuaState& state) {
    using namespace lua;
    using E = ZqEngExtension;
    // A name bound twice becomes an overload set in Lua. The PlayAnim and DistanceSq pairs differ
    // in argument count, but both FromEx forms take three arguments and differ only in the tween's
    // type, so a new overload must stay distinguishable in one of these ways.
    ClassBuilder<E>(state, "ZqEngExtension")
        .staticFunction<&E::ChangeLayer>("ChangeLayer")
        .staticFunction<&E::SetActive>("SetActive")
        .staticFunction<&E::ChangeLayerRecursively>("ChangeLayerRecursively")
        .staticFunction<&E::LocalNormalize>("LocalNormalize")
        .staticFunction(
            "GetChildByPrefixName",
            [](Transform* t, const std::string& name) { return E::GetChildByPrefixName(t, name); })
        .staticFunction("PlayAnim", [](Animation* a, const std::string& clip, bool loop,
                                       bool mix) { return E::PlayAnim(a, clip, loop, mix); })
        .staticFunction("PlayAnim", [](Animation* a, const std::string& clip, float speed, bool loop,
                                       bool mix) { return E::PlayAnim(a, clip, speed, loop, mix); })
        .staticFunction("CrossFade", [](Animation* a, const std::string& clip, float speed,
                                        bool loop) { return E::CrossFade(a, clip, speed, loop); })
        .staticFunction("DistanceSq", [](Vector3 a, Vector3 b) { return E::DistanceSq(a, b); })
        .staticFunction("DistanceSq", [](Vector3 a, Vector3 b, float h) { return E::DistanceSq(a, b, h); })
        .staticFunction("FromEx", [](FloatTweenPtr t, float from,
                                     bool now) { return E::FromEx(std::move(t), from, now); })
        .staticFunction("FromEx", [](ColorTweenPtr t, float from,
                                     bool now) { return E::FromEx(std::move(t), from, now); })
        .staticFunction(
            "DOFillAmount",
            [](SlicedFilledImage* target, float end, float duration, FloatFn f) {
                // An empty delegate must leave cb empty too. Wrapping it regardless would give a
                // non-empty function that calls an empty delegate on each update. The default
                // below lets a script leave the callback out.
                std::function<void(float)> cb;
                if (f) cb = [f](float v) { f(v); };
                return E::DOFillAmount(target, end, duration, std::move(cb));
            },
            defaults(FloatFn()));
}

void bindZqOptimizeMgr(lua::LuaState& state) {
    using namespace lua;
    using O = ZqOptimizeMgr;
    // The property hands out the address of the shared object, so a script's writes reach the
    // switches C++ reads. An object made through the constructor has its own switches and leaves
    // the shared ones alone.
    ClassBuilder<O>(state, "ZqOptimizeMgr")
        .constructor()
        .staticProperty("instance", []() { return &O::Instance(); })
        .field<&O::openSceneShadow>("openSceneShadow")
        .field<&O::openMultiLit>("openMultiLit")
        .field<&O::openPostProcess>("openPostProcess")
        .field<&O::openFog>("openFog")
        .field<&O::openDebug>("openDebug");
}

} // namespace

void registerExtensionsLua(lua::LuaState& state) {
    bindZqEngExtension(state);
    bindZqOptimizeMgr(state);
}

} // namespace zq
