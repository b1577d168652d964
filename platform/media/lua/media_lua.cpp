/*
 * Registers the media classes with a Lua state: tweens, legacy animation and curves are bound
 * here, the other families by their own functions. A Lua state accepts this once, since binding a
 * name again raises an error.
 */
#include "platform/media/lua/media_lua.h"

#include "platform/lua/lua_bind.h"
#include "platform/media/animation_curve.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/lua/media_lua_classes.h"
#include "platform/media/tween.h"

namespace zq {

namespace {

void bindTweens(lua::LuaState& state) {
    using namespace lua;
    // Bound before the two tween kinds that name it as their base, which is how Kill and isActive
    // reach them. Kill() passes complete = false.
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
    // An unknown clip makes Play and CrossFade return false instead of raising an error. The clip
    // property is the name last played, so it is empty before the first play and scripts cannot
    // assign it.
    ClassBuilder<Animation>(state, "Animation")
        .base<Component>()
        .method("Play", [](Animation& a, const std::string& clip) { return a.Play(clip); })
        .method(
            "CrossFade",
            [](Animation& a, const std::string& clip, float fade) { return a.CrossFade(clip, fade); },
            defaults(Animation::kDefaultFadeLength))
        .property("clip", [](Animation& a) { return a.current(); });
}

// A curve is a value to the scripts: a component's curve read from Lua is a
// copy, and assigning one writes it back whole.
void bindCurves(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<AnimationCurve>(state, "AnimationCurve")
        .constructorFn([] { return AnimationCurve{}; })
        .staticFunction<&AnimationCurve::Linear>("Linear")
        .staticFunction<&AnimationCurve::EaseInOut>("EaseInOut")
        .staticFunction<&AnimationCurve::Constant>("Constant")
        .method<&AnimationCurve::Evaluate>("Evaluate")
        .method(
            "AddKey",
            [](AnimationCurve& c, float time, float value, float inTangent, float outTangent) {
                // Returns the index where the key landed, counted from 0: after a key at time 1,
                // adding one at time 0 gives 0. Left-out tangents are 0, so AddKey(1, 10) makes
                // the key {1, 10, 0, 0}.
                return c.AddKey({time, value, inTangent, outTangent});
            },
            defaults(0.0f, 0.0f))
        .property<&AnimationCurve::length>("length");
}

} // namespace

// Bind a new class in just one of these parts, or registration fails on the repeated name.
void registerMediaLua(lua::LuaState& state) {
    bindTweens(state);
    bindAnimation(state);
    bindCurves(state);
    bindAnimatorsLua(state);
    bindSkeletonsAndTimelinesLua(state);
    bindParticlesAndVideoLua(state);
    bindAudioLua(state);
    bindVirtualCamerasLua(state);
}

} // namespace zq
