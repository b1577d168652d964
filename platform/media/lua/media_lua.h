#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The media stand-in for the scripts, the one owner of its classes' script
// names: Tween (Kill, isActive, duration), FloatTween (startValue,
// endValue), ColorTween, the legacy Animation (Play, CrossFade, clip), and
// the stand-in's components: Animator (with AnimatorStateInfo and
// AnimatorController), ParticleSystem, AudioSource, AudioListener,
// Microphone, VideoPlayer, PlayableDirector (TimelineAsset), SkeletonGraphic
// (Skeleton, SkeletonData, SkeletonAnimationState, TrackEntry),
// VirtualCamera, CameraBrain and TargetGroup. Requires the engine's row
// (the components' base, Color, the asset kinds).
void registerMediaLua(lua::LuaState& state);

} // namespace zq
