#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/lua/media_lua_classes.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/timeline.h"

namespace zq {

void bindSkeletonsAndTimelinesLua(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<SkeletonData>(state, "SkeletonData")
        .base<Asset>()
        .method("FindAnimationDuration",
                [](SkeletonData& d, const std::string& n) -> std::optional<float> {
                    if (const auto* a = d.FindAnimation(n)) return a->duration;
                    return std::nullopt;
                });
    ClassBuilder<Skeleton>(state, "Skeleton")
        .property("Data", [](Skeleton& s) { return s.data; })
        .method("SetToSetupPose", [](Skeleton& s) { s.SetToSetupPose(); });
    ClassBuilder<TrackEntry>(state, "TrackEntry")
        .field("Animation", &TrackEntry::animation)
        .field("Loop", &TrackEntry::loop)
        .field("TrackTime", &TrackEntry::trackTime)
        .field("MixDuration", &TrackEntry::mixDuration)
        .field("Delay", &TrackEntry::delay)
        .property("Duration", [](TrackEntry& e) { return e.duration; })
        .property("Completions", [](TrackEntry& e) { return e.completions; })
        .property("Complete", [](TrackEntry&) { return Value(); },
                  [](TrackEntry& e, Delegate<void(std::shared_ptr<TrackEntry>)> d) {
                      e.Complete = [d](TrackEntry& self) { d(self.shared_from_this()); };
                  });
    ClassBuilder<SkeletonAnimationState>(state, "SkeletonAnimationState")
        .field("TimeScale", &SkeletonAnimationState::timeScale)
        .method("SetAnimation", &SkeletonAnimationState::SetAnimation)
        .method("AddAnimation", &SkeletonAnimationState::AddAnimation, defaults(0.f))
        .method("SetEmptyAnimation", &SkeletonAnimationState::SetEmptyAnimation)
        .method("AddEmptyAnimation", &SkeletonAnimationState::AddEmptyAnimation, defaults(0.f))
        .method("ClearTracks", &SkeletonAnimationState::ClearTracks)
        .method("ClearTrack", &SkeletonAnimationState::ClearTrack)
        .method("GetCurrent", &SkeletonAnimationState::GetCurrent);
    ClassBuilder<SkeletonGraphic>(state, "SkeletonGraphic")
        .base<Component>()
        .property("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .property("Skeleton", &SkeletonGraphic::skeletonShared)
        .property("AnimationState", &SkeletonGraphic::animationStateShared)
        .field("freeze", &SkeletonGraphic::freeze)
        .field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .field("startingLoop", &SkeletonGraphic::startingLoop);

    ClassBuilder<TimelineAsset>(state, "TimelineAsset")
        .base<Asset>()
        .property("duration", &TimelineAsset::duration);
    ClassBuilder<PlayableDirector>(state, "PlayableDirector")
        .base<Component>()
        .method("Play", &PlayableDirector::Play)
        .method("Pause", &PlayableDirector::Pause)
        .method("Resume", &PlayableDirector::Resume)
        .method("Stop", &PlayableDirector::Stop)
        .method("Evaluate", &PlayableDirector::Evaluate)
        .property("time", &PlayableDirector::time, [](PlayableDirector& d, double t) { d.setTime(t); })
        .property("duration", &PlayableDirector::duration)
        .property("state", [](PlayableDirector& d) { return static_cast<int>(d.state()); })
        .property("playableAsset", [](PlayableDirector& d) { return d.playableAsset; })
        .method("SetGenericBinding", &PlayableDirector::SetGenericBinding)
        .method("GetGenericBinding", &PlayableDirector::GetGenericBinding);
}

} // namespace zq
