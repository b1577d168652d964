#include "core/extensions/lua/extensions_lua.h"

#include "core/extensions/zq_eng_extension.h"
#include "core/extensions/zq_optimize_mgr.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/legacy_animation.h"
#include "platform/ui/sliced_filled_image.h"

namespace zq {

using ZqFw::ZqEngExtension;
using ZqFw::ZqOptimizeMgr;

namespace {

using FloatFn = Delegate<void(float)>;

template <class T>
bool unbound(lua::LuaState& state) {
    return !state.classes().find(typeid(T));
}

// The engine types the extensions take, each bound once per state.
void bindEngineTypes(lua::LuaState& state) {
    using namespace lua;
    if (unbound<Vector3>(state))
        ClassBuilder<Vector3>(state, "Vector3")
            .constructorFn(
                [](float x, float y, float z) {
                    return Vector3{x, y, z};
                },
                defaults(0.0f, 0.0f, 0.0f))
            .field("x", &Vector3::x)
            .field("y", &Vector3::y)
            .field("z", &Vector3::z);
    if (unbound<Component>(state)) ClassBuilder<Component>(state, "Component").base<Object>().info();
    if (unbound<Animation>(state))
        ClassBuilder<Animation>(state, "Animation")
            .base<Component>()
            .method("Play", [](Animation& a, const std::string& clip) { return a.Play(clip); })
            .method(
                "CrossFade",
                [](Animation& a, const std::string& clip, float fade) { return a.CrossFade(clip, fade); },
                defaults(Animation::kDefaultFadeLength))
            .property("clip", [](Animation& a) { return a.current(); });
    if (unbound<Image>(state))
        ClassBuilder<Image>(state, "Image").base<Component>().field("fillAmount", &Image::fillAmount);
    if (unbound<SlicedFilledImage>(state))
        ClassBuilder<SlicedFilledImage>(state, "SlicedFilledImage").base<Image>().info();
    if (unbound<Tween>(state))
        ClassBuilder<Tween>(state, "Tween")
            .method(
                "Kill", [](Tween& t, bool complete) { t.Kill(complete); }, defaults(false))
            .property("isActive", &Tween::isActive)
            .property("duration", &Tween::duration);
    if (unbound<FloatTween>(state))
        ClassBuilder<FloatTween>(state, "FloatTween")
            .base<Tween>()
            .property("startValue", &FloatTween::startValue)
            .property("endValue", &FloatTween::endValue);
    if (unbound<ColorTween>(state)) ClassBuilder<ColorTween>(state, "ColorTween").base<Tween>().info();
}

void bindZqEngExtension(lua::LuaState& state) {
    using namespace lua;
    using E = ZqEngExtension;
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
                std::function<void(float)> cb;
                if (f) cb = [f](float v) { f(v); };
                return E::DOFillAmount(target, end, duration, std::move(cb));
            },
            defaults(FloatFn()));
}

void bindZqOptimizeMgr(lua::LuaState& state) {
    using namespace lua;
    using O = ZqOptimizeMgr;
    ClassBuilder<O>(state, "ZqOptimizeMgr")
        .constructor()
        .staticProperty("instance", []() { return &O::Instance(); })
        .field("openSceneShadow", &O::openSceneShadow)
        .field("openMultiLit", &O::openMultiLit)
        .field("openPostProcess", &O::openPostProcess)
        .field("openFog", &O::openFog)
        .field("openDebug", &O::openDebug);
}

} // namespace

void registerExtensionsLua(lua::LuaState& state) {
    bindEngineTypes(state);
    bindZqEngExtension(state);
    bindZqOptimizeMgr(state);
}

} // namespace zq
