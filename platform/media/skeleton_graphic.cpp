/*
 * Plays named skeleton animations on tracks and tells handlers of their events and completions.
 * SkeletonGraphic owns a skeleton and an animation state over the same data, and its tick passes
 * game time to Update. For each track Update advances the current entry, raises the events passed,
 * reports completions and then starts a queued entry that is due. Callbacks run in the middle of
 * this and may replace the entry being updated, so identity is checked again after them. The data
 * has to be set before an animation can be found by name.
 */
#include "platform/media/skeleton_graphic.h"

#include "platform/base/clock.h"
#include "platform/media/media_ticker.h"

#include <algorithm>
#include <cmath>

namespace zq {

AssetKind SkeletonData::kindValue() {
    static const AssetKind k = registerAssetKind("SkeletonData");
    return k;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Grows the list on demand, which can move every Track; a reference from here does not outlast a
// later call with a higher index. Negative numbers share track 0.
SkeletonAnimationState::Track& SkeletonAnimationState::track(int t) {
    if (t < 0) t = 0;
    if (static_cast<std::size_t>(t) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(t) + 1);
    return tracks_[static_cast<std::size_t>(t)];
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::make(std::string_view name, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation = std::string(name);
    e->loop = loop;
    // The empty animation needs no data and keeps a duration of 0.
    if (name == kEmpty) return e;
    const SkeletonAnimationData* a = data ? data->FindAnimation(name) : nullptr;
    if (!a) return nullptr;
    e->duration = a->duration;
    return e;
}

void SkeletonAnimationState::begin(int t, std::shared_ptr<TrackEntry> e) {
    started_.push_back(std::to_string(t) + ":" + e->animation + (e->loop ? " loop" : ""));
    track(t).current = std::move(e);
}

SkeletonAnimationState::Entry SkeletonAnimationState::SetAnimation(int t, std::string_view name, bool loop) {
    auto e = make(name, loop);
    // An unknown name returns before the queue is touched, so the track goes on as it was.
    if (!e) return nullptr;
    track(t).queue.clear();
    begin(t, e);
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::AddAnimation(int t, std::string_view name, bool loop, float delay) {
    auto e = make(name, loop);
    if (!e) return nullptr;
    e->delay = delay;
    Track& tr = track(t);
    if (!tr.current) {
        begin(t, e);
        return e;
    }
    // The start is measured on the clock of the entry just ahead, which is the last one queued or,
    // with an empty queue, the current one.
    const TrackEntry& before = tr.queue.empty() ? *tr.current : *tr.queue.back();
    if (delay > 0) {
        e->startsAt = delay;
    } else {
        float end = before.duration;
        // Only the current entry can already be some laps in, so its end is that of the present
        // lap. With a duration of 2 and a track time of 5 the end is (2 + 1) × 2 = 6, and a delay
        // of -0.5 gives a start at 5.5.
        if (before.loop && before.duration > 0 && &before == tr.current.get())
            end = before.duration * (std::floor(before.trackTime / before.duration) + 1);
        e->startsAt = end + delay;
    }
    tr.queue.push_back(e);
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::SetEmptyAnimation(int t, float mix) {
    // The result is not null here, because make returns the empty entry before it looks for data.
    Entry e = SetAnimation(t, kEmpty, false);
    e->mixDuration = mix;
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::AddEmptyAnimation(int t, float mix, float delay) {
    Entry e = AddAnimation(t, kEmpty, false, delay);
    e->mixDuration = mix;
    return e;
}

void SkeletonAnimationState::ClearTracks() { tracks_.clear(); }

void SkeletonAnimationState::ClearTrack(int t) {
    if (t >= 0 && static_cast<std::size_t>(t) < tracks_.size()) tracks_[static_cast<std::size_t>(t)] = Track{};
}

SkeletonAnimationState::Entry SkeletonAnimationState::GetCurrent(int t) {
    if (t < 0 || static_cast<std::size_t>(t) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(t)].current;
}

int SkeletonAnimationState::AddCompleteHandler(CompleteHandler handler) {
    handlers_.emplace_back(++lastHandler_, std::move(handler));
    return lastHandler_;
}

void SkeletonAnimationState::RemoveCompleteHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SkeletonAnimationState::tellHandlers(TrackEntry& entry) {
    // Ids are gathered first because a call may add or remove handlers and so invalidate
    // iterators. One removed by an earlier call is skipped, and one added now waits for the next
    // completion.
    std::vector<int> ids;
    for (const auto& h : handlers_) ids.push_back(h.first);
    for (int id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
        if (it == handlers_.end()) continue;
        // A copy: the handler may remove itself.
        CompleteHandler call = it->second;
        if (call) call(entry);
    }
}

const std::vector<SkeletonEventData>* SkeletonData::EventsOf(std::string_view animation) const {
    auto it = events.find(animation);
    return it == events.end() || it->second.empty() ? nullptr : &it->second;
}

bool SkeletonData::HasSkin(std::string_view name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

int SkeletonAnimationState::AddEventHandler(EventHandler handler) {
    eventHandlers_.emplace_back(++lastEventHandler_, std::move(handler));
    return lastEventHandler_;
}

void SkeletonAnimationState::RemoveEventHandler(int id) {
    std::erase_if(eventHandlers_, [id](const auto& h) { return h.first == id; });
}

bool SkeletonAnimationState::raiseEvents(int track, const std::shared_ptr<TrackEntry>& entry, float from, float to) {
    const auto* events = data ? data->EventsOf(entry->animation) : nullptr;
    if (!events) return true;
    // Names are copied before any handler runs, so a change to the data's event list from inside a
    // call does not disturb this loop.
    std::vector<std::string> due;
    // The half-open range gives an event on a boundary to one step only: at 0.5 it is left out of
    // [0, 0.5) and raised in [0.5, 1).
    for (const SkeletonEventData& e : *events)
        if (e.time >= from && e.time < to) due.push_back(e.name);
    for (const std::string& name : due) {
        std::vector<int> ids;
        for (const auto& h : eventHandlers_) ids.push_back(h.first);
        for (int id : ids) {
            auto it = std::find_if(eventHandlers_.begin(), eventHandlers_.end(),
                                   [id](const auto& h) { return h.first == id; });
            if (it == eventHandlers_.end()) continue;
            EventHandler call = it->second; // the handler may remove itself
            if (call) call(*entry, name);
        }
        // Entries are compared by pointer, so restarting the same animation also counts as a
        // replacement, and the remaining events of the old entry are dropped.
        if (tracks_[static_cast<std::size_t>(track)].current != entry) return false;
    }
    return true;
}

void SkeletonAnimationState::Update(float dt) {
    const float step = dt * timeScale;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // A shared copy keeps the entry alive when a callback replaces it on the track.
        auto cur = tracks_[i].current;
        if (!cur) continue;
        const float before = cur->trackTime;
        cur->trackTime += step;
        // Lap by lap for a loop, so each lap raises its events.
        bool stillCurrent = true;
        // With a duration of 2, a step from 1.5 to 2.5 raises the events in [1.5, 2) and then
        // those in [0, 0.5).
        if (cur->loop && cur->duration > 0) {
            for (float at = before; stillCurrent && at < cur->trackTime;) {
                const float lapStart = std::floor(at / cur->duration) * cur->duration;
                const float until = std::min(cur->trackTime, lapStart + cur->duration);
                if (!(until > at)) break; // rounding left no time in this lap
                stillCurrent = raiseEvents(static_cast<int>(i), cur, at - lapStart, until - lapStart);
                at = until;
            }
        } else {
            stillCurrent = raiseEvents(static_cast<int>(i), cur, before, cur->trackTime);
        }
        // An entry replaced by an event handler reports no completion, and its successor first
        // advances in the next Update.
        if (!stillCurrent) continue;
        auto completes = [&] {
            // A zero duration cannot be divided by, so such an entry completes once, on the first
            // step that moves its time above 0.
            if (cur->duration <= 0) return before <= 0 && cur->trackTime > 0 && cur->completions == 0 ? 1 : 0;
            if (!cur->loop) return before < cur->duration && cur->trackTime >= cur->duration ? 1 : 0;
            // Counts the lap ends crossed: with a duration of 2, going from 1.5 to 6.5 gives 3 - 0
            // = 3 completions in one step.
            return static_cast<int>(cur->trackTime / cur->duration) - static_cast<int>(before / cur->duration);
        };
        for (int n = completes(); n > 0; --n) {
            ++cur->completions;
            if (cur->Complete) cur->Complete(*cur);
            if (Complete) Complete(*cur);
            tellHandlers(*cur);
        }
        // Looked up only now, since a callback that used a higher track may have moved the tracks.
        // If one replaced the entry, the queue belongs to the new entry and its times are not
        // compared with the old clock.
        auto& queue = tracks_[i].queue;
        if (queue.empty() || tracks_[i].current != cur) continue;
        // At most one queued entry starts per track in an Update. It begins at time 0, without the
        // time by which its predecessor ran over.
        if (cur->trackTime >= queue.front()->startsAt) {
            auto next = queue.front();
            queue.erase(queue.begin());
            begin(static_cast<int>(i), next);
        }
    }
}

// The copy gets a skeleton and state of its own and shares only the data and material. Tracks,
// handlers and the started flag are not copied, so it plays its own starting animation when first
// enabled.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& o)
    : Component(o), startingAnimation(o.startingAnimation), startingLoop(o.startingLoop), freeze(o.freeze),
      material(o.material) {
    setSkeletonData(o.skeleton_->data);
}

// Both holders must get the same data, because the state looks names up in its own pointer.
// Entries already on tracks keep the duration they were made with.
void SkeletonGraphic::setSkeletonData(std::shared_ptr<SkeletonData> d) {
    skeleton_->data = d;
    state_->data = std::move(d);
}

void SkeletonGraphic::onEnable() {
    MediaTicker<SkeletonGraphic>::join(this);
    // The flag is set even when no animation is named, so only the first enabling can start one.
    // Later ones resume the tracks where they stood.
    if (!startedOnce_ && !startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    startedOnce_ = true;
}

void SkeletonGraphic::onDisable() { MediaTicker<SkeletonGraphic>::leave(this); }
void SkeletonGraphic::onDestroy() {
    MediaTicker<SkeletonGraphic>::leave(this);
    // The handlers may hold what only this graphic's owner should keep alive
    // (a script's function); the state itself may outlive the graphic.
    state_->ClearCompleteHandlers();
}

void SkeletonGraphic::tick(const GameTime& time) {
    if (freeze) return;
    // An event handler may destroy this graphic: the state outlives its update.
    const std::shared_ptr<SkeletonAnimationState> state = state_;
    state->Update(time.deltaTime());
}

} // namespace zq
