#include "platform/media/lua/media_lua.h"

#include "platform/lua/lua_bind.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/lua/media_lua_classes.h"
#include "platform/media/tween.h"

namespace zq {

namespace {

void bindTweens(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<Tween>(state, "Tween")
        .method(
            "Kill", [](Tween& t, bool complete) { t.Kill(complete); }, defaults(false))
        .property<&Tween::isActive>("isActive")
        .property<&Tween::duration>("duration");
    ClassBuilder<FloatTween>(state, "FloatTween")
        .base<Tween>()
        .property<&FloatTween::startValue>("startValue")
        .property<&FloatTween::endValue>("endValue");
    ClassBuilder<ColorTween>(state, "ColorTween").base<Tween>().info();
}

void bindAnimation(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<Animation>(state, "Animation")
        .base<Component>()
        .method("Play", [](Animation& a, const std::string& clip) { return a.Play(clip); })
        .method(
            "CrossFade",
            [](Animation& a, const std::string& clip, float fade) { return a.CrossFade(clip, fade); },
            defaults(Animation::kDefaultFadeLength))
        .property("clip", [](Animation& a) { return a.current(); });
}

} // namespace

void registerMediaLua(lua::LuaState& state) {
    bindTweens(state);
    bindAnimation(state);
    bindAnimatorsLua(state);
    bindSkeletonsAndTimelinesLua(state);
    bindParticlesAndVideoLua(state);
    bindAudioLua(state);
    bindVirtualCamerasLua(state);
}

} // namespace zq
