#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"
#include "platform/engine/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class GameObject;
class GameTime;

// What a clip plays, for the track's mixer to read (a toolkit's own clip
// kinds derive from it).
class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
};

struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 0;
    double easeIn = 0;  // seconds over which the weight rises from 0 to 1
    double easeOut = 0; // seconds before the end over which it falls to 0
    std::shared_ptr<PlayableAsset> asset;
    double end() const { return start + duration; }
    // The clip's weight at timeline time t: 0 outside [start, end).
    float weightAt(double t) const;
};

// One clip's share of a frame.
struct TimelineClipFrame {
    const TimelineClip* clip = nullptr;
    float weight = 0;
    double localTime = 0; // seconds since the clip's start
};

// Blends a track's clips onto the object bound to it. Made per director when
// its graph is built (Play or Evaluate), ended when the director stops
// (OnGraphStop, then destroyed: OnPlayableDestroy).
class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    virtual void OnGraphStart(GameObject* /*bound*/) {}
    // Every frame of the graph, with every clip of the track (weight 0 for
    // clips the time is outside of).
    virtual void ProcessFrame(GameObject* bound, const std::vector<TimelineClipFrame>& clips, double time) = 0;
    virtual void OnGraphStop(GameObject* /*bound*/) {}
    virtual void OnPlayableDestroy(GameObject* /*bound*/) {}
};

enum class TimelineTrackKind { Animation, Activation, Audio, Control, Playable };

struct TimelineTrack {
    std::string name;
    TimelineTrackKind kind = TimelineTrackKind::Playable;
    bool muted = false;
    std::vector<TimelineClip> clips;
    // Makes the track's mixer; an activation track needs none (its bound
    // object is active exactly while a clip covers the time).
    std::function<std::unique_ptr<TrackMixer>()> mixer;
};

// A timeline: tracks of clips (content kind "TimelineAsset").
class TimelineAsset : public Asset {
public:
    static AssetKind kindValue();
    AssetKind kind() const override { return kindValue(); }
    std::vector<TimelineTrack> tracks;
    // The last clip end over every track.
    double duration() const;
};

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

// Plays a timeline on game time in the update phase: builds the graph (one
// mixer per track with a mixer), feeds each track's mixer its clips'
// weights, sets activation tracks' objects active while a clip covers the
// time. At the end it holds, loops, or (None) stops. Stopping ends the graph.
class PlayableDirector : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: playable directors";
    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& o);
    const char* typeName() const override { return "PlayableDirector"; }

    std::shared_ptr<TimelineAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    bool playOnAwake = true;
    std::function<void(PlayableDirector&)> played, paused, stopped;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Applies the current time once (building the graph when needed).
    void Evaluate();
    double time() const { return time_; }
    void setTime(double t) { time_ = t < 0 ? 0 : t; }
    double duration() const { return playableAsset ? playableAsset->duration() : 0; }
    PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
    bool graphBuilt() const { return built_; }

    // Binds a track (by name) to an object; false when the timeline has no such track.
    bool SetGenericBinding(const std::string& track, GameObject* object);
    GameObject* GetGenericBinding(const std::string& track) const;
    void remapReferences(const ObjectRemap& copies) override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);
    void Advance(double dt);

private:
    struct Binding {
        std::string track;
        Ref<GameObject> object;
    };
    struct Running {
        const TimelineTrack* track = nullptr;
        std::unique_ptr<TrackMixer> mixer;
    };
    void build();
    void destroyGraph();
    void apply();

    std::vector<Binding> bindings_;
    std::vector<Running> graph_;
    bool built_ = false, playing_ = false;
    double time_ = 0;
};

} // namespace zq
