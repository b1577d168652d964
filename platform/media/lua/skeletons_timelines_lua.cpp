/*
 * Gives Lua scripts the skeleton animation classes and the timeline director. On the skeleton side
 * a script goes from the graphic to its AnimationState, starts an animation on a track and gets
 * back a TrackEntry to adjust or listen to. On the timeline side it controls the director and
 * reads the length of the asset.
 */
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
                    // Copies the duration out, so no pointer into the skeleton data reaches the
                    // script.
                    if (const auto* a = d.FindAnimation(n)) return a->duration;
                    // An empty optional, not 0, lets a script tell an unknown name from an
                    // animation of zero length.
                    return std::nullopt;
                });
    ClassBuilder<Skeleton>(state, "Skeleton")
        .property("Data", [](Skeleton& s) { return s.data; })
        .method("SetToSetupPose", [](Skeleton& s) { s.SetToSetupPose(); });
    // Duration and Completions have getters only, while the plain fields can be changed on an
    // entry in use. Reading Complete gives a default Value, not the assigned function.
    ClassBuilder<TrackEntry>(state, "TrackEntry")
        .field<&TrackEntry::animation>("Animation")
        .field<&TrackEntry::loop>("Loop")
        .field<&TrackEntry::trackTime>("TrackTime")
        .field<&TrackEntry::mixDuration>("MixDuration")
        .field<&TrackEntry::delay>("Delay")
        .property("Duration", [](TrackEntry& e) { return e.duration; })
        .property("Completions", [](TrackEntry& e) { return e.completions; })
        .property("Complete", [](TrackEntry&) { return Value(); },
                  [](TrackEntry& e, Delegate<void(std::shared_ptr<TrackEntry>)> d) {
                      // Turns the reference into a shared owner, so a script may keep the entry
                      // after its track drops it. The entry must already be held by a shared_ptr,
                      // or shared_from_this throws std::bad_weak_ptr.
                      e.Complete = [d](TrackEntry& self) { d(self.shared_from_this()); };
                  });
    // SetAnimation gives nil for a name the skeleton data lacks, so scripts must check the entry
    // before using it. The Add forms take a delay of 0 when none is given.
    ClassBuilder<SkeletonAnimationState>(state, "SkeletonAnimationState")
        .field<&SkeletonAnimationState::timeScale>("TimeScale")
        .method<&SkeletonAnimationState::SetAnimation>("SetAnimation")
        .method<&SkeletonAnimationState::AddAnimation>("AddAnimation", defaults(0.f))
        .method<&SkeletonAnimationState::SetEmptyAnimation>("SetEmptyAnimation")
        .method<&SkeletonAnimationState::AddEmptyAnimation>("AddEmptyAnimation", defaults(0.f))
        .method<&SkeletonAnimationState::ClearTracks>("ClearTracks")
        .method<&SkeletonAnimationState::ClearTrack>("ClearTrack")
        .method<&SkeletonAnimationState::GetCurrent>("GetCurrent");
    ClassBuilder<SkeletonGraphic>(state, "SkeletonGraphic")
        .base<Component>()
        .property<&SkeletonGraphic::skeletonDataAsset>("skeletonDataAsset")
        .property<&SkeletonGraphic::skeletonShared>("Skeleton")
        .property<&SkeletonGraphic::animationStateShared>("AnimationState")
        .field<&SkeletonGraphic::freeze>("freeze")
        .field<&SkeletonGraphic::startingAnimation>("startingAnimation")
        .field<&SkeletonGraphic::startingLoop>("startingLoop");

    ClassBuilder<TimelineAsset>(state, "TimelineAsset")
        .base<Asset>()
        .property<&TimelineAsset::duration>("duration");
    // The state reaches scripts as the enum's integer value, so renumbering the enum would change
    // what they compare with. The asset has no setter here.
    ClassBuilder<PlayableDirector>(state, "PlayableDirector")
        .base<Component>()
        .method<&PlayableDirector::Play>("Play")
        .method<&PlayableDirector::Pause>("Pause")
        .method<&PlayableDirector::Resume>("Resume")
        .method<&PlayableDirector::Stop>("Stop")
        .method<&PlayableDirector::Evaluate>("Evaluate")
        .property<&PlayableDirector::time>("time", [](PlayableDirector& d, double t) { d.setTime(t); })
        .property<&PlayableDirector::duration>("duration")
        .property("state", [](PlayableDirector& d) { return static_cast<int>(d.state()); })
        .property("playableAsset", [](PlayableDirector& d) { return d.playableAsset; })
        .method<&PlayableDirector::SetGenericBinding>("SetGenericBinding")
        .method<&PlayableDirector::GetGenericBinding>("GetGenericBinding");
}

} // namespace zq
