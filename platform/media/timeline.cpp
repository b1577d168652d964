/*
 * Turns timeline time into clip weights and drives the bound objects with them. Playing or
 * evaluating builds a graph with one entry per track. Each later tick moves the time on, handles
 * the end of the timeline, and then applies the new time: activation tracks switch their object on
 * or off, and other tracks hand their clips to a mixer. Stopping tears the graph down and rewinds.
 * Bindings are kept apart from the graph, by track name, so they outlast a stop.
 */
#include "platform/media/timeline.h"

#include "platform/base/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/media/media_ticker.h"

#include <algorithm>
#include <cmath>

namespace zq {

// The weight is the lower of the two ramps, so eases that overlap do not add up. A clip from 0 to
// 2 with an ease-out of 1 weighs (2 - 1.5) / 1 = 0.5 at time 1.5.
float TimelineClip::weightAt(double t) const {
    if (t < start || t >= end()) return 0.f;
    double w = 1;
    if (easeIn > 0 && t - start < easeIn) w = std::min(w, (t - start) / easeIn);
    if (easeOut > 0 && end() - t < easeOut) w = std::min(w, (end() - t) / easeOut);
    return static_cast<float>(w);
}

AssetKind TimelineAsset::kindValue() {
    static const AssetKind k = registerAssetKind("TimelineAsset");
    return k;
}

double TimelineAsset::duration() const {
    double d = 0;
    for (const auto& t : tracks)
        for (const auto& c : t.clips) d = std::max(d, c.end());
    return d;
}

// A copy takes the settings and bindings but starts with no graph, at time 0 and not playing; the
// callbacks are not carried over either.
PlayableDirector::PlayableDirector(const PlayableDirector& o)
    : Component(o), playableAsset(o.playableAsset), extrapolationMode(o.extrapolationMode),
      playOnAwake(o.playOnAwake), bindings_(o.bindings_) {}

// The asset must be set first, since the name is checked against its tracks. Binding a track again
// replaces its object, and a null object is stored as an empty binding.
bool PlayableDirector::SetGenericBinding(const std::string& track, GameObject* object) {
    if (!playableAsset) return false;
    const auto& tracks = playableAsset->tracks;
    if (std::none_of(tracks.begin(), tracks.end(), [&](const TimelineTrack& t) { return t.name == track; }))
        return false;
    for (auto& b : bindings_)
        if (b.track == track) {
            b.object = Ref<GameObject>(object);
            return true;
        }
    bindings_.push_back({track, Ref<GameObject>(object)});
    return true;
}

void PlayableDirector::remapReferences(const ObjectRemap& copies) {
    for (auto& b : bindings_) copies.apply(b.object);
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& track) const {
    for (const auto& b : bindings_)
        if (b.track == track) return b.object.get();
    return nullptr;
}

// Graph entries point into the asset's track list, so that list must not be resized or replaced
// while the graph is built. Muted tracks get an entry but no mixer.
void PlayableDirector::build() {
    if (built_ || !playableAsset) return;
    built_ = true;
    for (const auto& t : playableAsset->tracks) {
        Running r;
        r.track = &t;
        if (t.mixer && !t.muted) r.mixer = t.mixer();
        if (r.mixer) r.mixer->OnGraphStart(GetGenericBinding(t.name));
        graph_.push_back(std::move(r));
    }
}

void PlayableDirector::destroyGraph() {
    if (!built_) return;
    for (auto& r : graph_)
        if (r.mixer) {
            GameObject* bound = GetGenericBinding(r.track->name);
            r.mixer->OnGraphStop(bound);
            r.mixer->OnPlayableDestroy(bound);
        }
    graph_.clear();
    built_ = false;
}

void PlayableDirector::apply() {
    for (auto& r : graph_) {
        const TimelineTrack& t = *r.track;
        if (t.muted) continue;
        GameObject* bound = GetGenericBinding(t.name);
        if (t.kind == TimelineTrackKind::Activation) {
            if (!bound) continue;
            const bool on = std::any_of(t.clips.begin(), t.clips.end(),
                                        [&](const TimelineClip& c) { return c.weightAt(time_) > 0; });
            // Set on a change alone, so an object is not switched again on each frame.
            if (bound->activeSelf() != on) bound->setActive(on);
            continue;
        }
        if (!r.mixer) continue;
        std::vector<TimelineClipFrame> frames;
        frames.reserve(t.clips.size());
        for (const auto& c : t.clips) frames.push_back({&c, c.weightAt(time_), time_ - c.start});
        r.mixer->ProcessFrame(bound, frames, time_);
    }
}

// The time is not reset, so playing after a pause or a setTime goes on from there. The first frame
// is applied before the callback runs.
void PlayableDirector::Play() {
    if (!playableAsset) return;
    build();
    playing_ = true;
    apply();
    if (played) played(*this);
}

void PlayableDirector::Pause() {
    if (!playing_) return;
    playing_ = false;
    if (paused) paused(*this);
}

void PlayableDirector::Resume() {
    if (playing_ || !built_) return;
    playing_ = true;
}

void PlayableDirector::Stop() {
    // Read before the graph goes, so stopping an idle director does not report a stop.
    const bool wasRunning = built_;
    playing_ = false;
    destroyGraph();
    time_ = 0;
    if (wasRunning && stopped) stopped(*this);
}

void PlayableDirector::Evaluate() {
    build();
    apply();
}

void PlayableDirector::onEnable() {
    MediaTicker<PlayableDirector>::join(this);
    if (playOnAwake) Play();
}

void PlayableDirector::onDisable() {
    MediaTicker<PlayableDirector>::leave(this);
    Stop();
}

void PlayableDirector::onDestroy() {
    MediaTicker<PlayableDirector>::leave(this);
    destroyGraph();
}

void PlayableDirector::tick(const GameTime& time) { Advance(time.deltaTime()); }

// With a duration of 3, a step of 2 from 1.5 gives 3.5: Loop goes on at 0.5, while Hold stays at 3
// and keeps applying that frame.
void PlayableDirector::Advance(double dt) {
    if (!playing_) return;
    time_ += dt;
    const double d = duration();
    if (time_ >= d) {
        switch (extrapolationMode) {
        case DirectorWrapMode::Hold: time_ = d; break;
        case DirectorWrapMode::Loop: time_ = d > 0 ? std::fmod(time_, d) : 0; break;
        case DirectorWrapMode::None:
            time_ = d;
            // Clips that end at the duration weigh 0 here, so their activation objects are
            // switched off before Stop ends the graph and rewinds the time.
            apply();
            Stop();
            return;
        }
    }
    apply();
}

} // namespace zq
