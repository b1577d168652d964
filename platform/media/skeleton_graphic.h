#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class GameTime;
class Material;

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
};

// A named event an animation raises at a time in seconds from its start.
struct SkeletonEventData {
    std::string name;
    float time = 0;
};

// A skeleton's data: its animations with their named events, and its skins
// (content kind "SkeletonData").
class SkeletonData : public Asset {
public:
    static AssetKind kindValue();
    AssetKind kind() const override { return kindValue(); }
    std::vector<SkeletonAnimationData> animations;
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // By animation name, each list in time order.
    std::map<std::string, std::vector<SkeletonEventData>, std::less<>> events;
    const std::vector<SkeletonEventData>* EventsOf(std::string_view animation) const;
    std::vector<std::string> skins;
    bool HasSkin(std::string_view name) const;
};

// A skin by name and the data's skins it takes in (AddSkin), in order.
struct SkeletonSkin {
    std::string name;
    std::vector<std::string> parts;
    void AddSkin(std::string_view skin) { parts.emplace_back(skin); }
};

// The posed skeleton; the stand-in counts returns to the setup pose (all of
// it, or the slots only) and the animation state's applications, and keeps
// the skin it wears.
class Skeleton {
public:
    std::shared_ptr<SkeletonData> data;
    void SetToSetupPose() { ++setupPoses_; }
    int setupPoses() const { return setupPoses_; }
    void SetSlotsToSetupPose() { ++slotSetupPoses_; }
    int slotSetupPoses() const { return slotSetupPoses_; }
    void SetSkin(SkeletonSkin skin) { skin_ = std::move(skin); }
    const SkeletonSkin& skin() const { return skin_; }
    int applied() const { return applied_; }

private:
    friend class SkeletonAnimationState;
    int setupPoses_ = 0;
    int slotSetupPoses_ = 0;
    int applied_ = 0;
    SkeletonSkin skin_;
};

// An animation playing (or queued) on a track.
struct TrackEntry : std::enable_shared_from_this<TrackEntry> {
    std::string animation; // "<empty>" for an empty animation
    float duration = 0;
    bool loop = false;
    float delay = 0;       // as queued: > 0 from the entry before's start, ≤ 0 from its end
    float startsAt = 0;    // the entry before's time at which a queued entry begins
    float mixDuration = 0; // the cross-fade from the entry before
    float trackTime = 0;
    int completions = 0;
    std::function<void(TrackEntry&)> Complete;
};

// Tracks of entries: one current entry per track and its queue. Entries
// advance by dt × timeScale; an entry's Complete (and the state's) is
// called each time its time passes its duration (every loop when looping,
// once otherwise); a queued entry becomes current when the entry before
// reaches its start: the delay when positive, else the end of that entry
// (of the loop it is in, when it loops) plus the delay. Every entry that
// becomes current is recorded.
class SkeletonAnimationState {
public:
    static constexpr const char* kEmpty = "<empty>";
    float timeScale = 1;
    std::function<void(TrackEntry&)> Complete;

    // Null when the data has no animation of that name.
    using Entry = std::shared_ptr<TrackEntry>;
    Entry SetAnimation(int track, std::string_view name, bool loop);
    Entry AddAnimation(int track, std::string_view name, bool loop, float delay);
    Entry SetEmptyAnimation(int track, float mixDuration);
    Entry AddEmptyAnimation(int track, float mixDuration, float delay);
    // Poses the skeleton by the current entries again.
    void Apply(Skeleton& skeleton) { ++skeleton.applied_; }
    void ClearTracks();
    void ClearTrack(int track);
    Entry GetCurrent(int track);
    void Update(float dt);
    // "track:name[ loop]" for every entry that became current, in order.
    const std::vector<std::string>& started() const { return started_; }

    // Handlers told of each named event of a current entry's animation as
    // its time passes the event's (again on every loop), any number, each
    // until it is removed (also from inside its own call); ids start at 1.
    using EventHandler = std::function<void(TrackEntry&, std::string_view)>;
    int AddEventHandler(EventHandler handler);
    void RemoveEventHandler(int id);
    std::size_t eventHandlerCount() const { return eventHandlers_.size(); }

    // Handlers told of every completion after Complete, any number, each
    // until it is removed (also from inside its own call); ids start at 1.
    using CompleteHandler = std::function<void(TrackEntry&)>;
    int AddCompleteHandler(CompleteHandler handler);
    void RemoveCompleteHandler(int id);
    void ClearCompleteHandlers() { handlers_.clear(); }
    std::size_t completeHandlerCount() const { return handlers_.size(); }

    std::shared_ptr<SkeletonData> data;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    Track& track(int t);
    std::shared_ptr<TrackEntry> make(std::string_view name, bool loop);
    void begin(int t, std::shared_ptr<TrackEntry> e);
    void tellHandlers(TrackEntry& entry);
    // The events of the entry's animation in [from, to) of its time; false
    // once a handler replaced the track's entry.
    bool raiseEvents(int track, const std::shared_ptr<TrackEntry>& entry, float from, float to);
    std::vector<Track> tracks_;
    std::vector<std::string> started_;
    std::vector<std::pair<int, CompleteHandler>> handlers_;
    int lastHandler_ = 0;
    std::vector<std::pair<int, EventHandler>> eventHandlers_;
    int lastEventHandler_ = 0;
};

// A skeleton drawn in the UI: its data, skeleton and animation state, stepped
// by game time in the update phase (unless frozen). The starting animation,
// when named, is set on track 0 when it first becomes active.
class SkeletonGraphic : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: skeletons";
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& o);
    const char* typeName() const override { return "SkeletonGraphic"; }

    void setSkeletonData(std::shared_ptr<SkeletonData> d);
    const std::shared_ptr<SkeletonData>& skeletonDataAsset() const { return skeleton_->data; }
    std::string startingAnimation;
    bool startingLoop = false;
    bool freeze = false;
    // The material it draws with; null: the toolkit's default.
    std::shared_ptr<Material> material;

    Skeleton& skeleton() { return *skeleton_; }
    SkeletonAnimationState& AnimationState() { return *state_; }
    // Shared, so that a script holding them outlives nothing it reads.
    const std::shared_ptr<Skeleton>& skeletonShared() const { return skeleton_; }
    const std::shared_ptr<SkeletonAnimationState>& animationStateShared() const { return state_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);

private:
    std::shared_ptr<Skeleton> skeleton_ = std::make_shared<Skeleton>();
    std::shared_ptr<SkeletonAnimationState> state_ = std::make_shared<SkeletonAnimationState>();
    bool startedOnce_ = false;
};

} // namespace zq
