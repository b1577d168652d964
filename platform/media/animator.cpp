/*
 * Runs a layered state machine for one object: it steps state times, clip events, fades and
 * transitions, and poses nothing. rebuild() turns the shared controller into this animator's own
 * parameters and layer records. Those records point into the controller's state vectors, which
 * must not be resized while in use. Changes of state go through enter(), whether they come from a
 * default state, from switchTo() on behalf of Play and the cross-fades, or from a transition found
 * in Update(). Within a layer's step the fade and time move first, then clip events are raised,
 * then transitions are tested.
 */
#include "platform/media/animator.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/media/media_ticker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace zq {

namespace {

// Entry n is byte n taken through eight steps of the reflected CRC-32 polynomial. For n = 128,
// seven shifts bring the bit down to 1 and the eighth step yields 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

} // namespace

// Starts from all ones and inverts at the end, as standard CRC-32 does: "123456789" gives
// 0xCBF43926, returned as the negative int -873187034.
int Animator::StringToHash(std::string_view name) {
    static const auto table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// Compares hashes, not text, so two names with the same CRC count as equal.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

AssetKind AnimatorController::kindValue() {
    static const AssetKind k = registerAssetKind("AnimatorController");
    return k;
}

// Returns the first state of that name, or null. The pointer aims into states and holds until that
// vector is changed.
const AnimatorControllerState* AnimatorControllerLayer::find(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

// The search through the output drops repeats but keeps first-seen order: states playing walk,
// run, walk give walk, run.
std::vector<std::string> AnimatorController::animationClips() const {
    std::vector<std::string> out;
    for (const auto& l : layers)
        for (const auto& s : l.states)
            if (!s.clip.empty() && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

// Parameter values, current states and recorded changes are not copied. rebuild() gives the copy
// default parameters and its own behaviour clones, and it enters its default states once enabled.
Animator::Animator(const Animator& o)
    : Component(o), speed(o.speed), applyRootMotion(o.applyRootMotion), controller_(o.controller_) {
    rebuild();
}

// An inactive animator waits for onEnable() to enter its states. The old states get no
// OnStateExit, because rebuild() has already replaced the layer records when enter() runs.
void Animator::setController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    rebuild();
    if (isActiveAndEnabled())
        for (int l = 0; l < layerCount(); ++l) enter(l, layers_[l].state, 0, "default");
}

// Clearing comes before the null test, so a null controller leaves no parameters and no layers,
// and the loops over layers then do nothing. Every new layer record starts as not entered.
void Animator::rebuild() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        params_[StringToHash(p.name)] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    for (const auto& layer : controller_->layers) {
        LayerRun run;
        // One list is pushed per state, even an empty one, so that behaviours[i] belongs to
        // states[i].
        for (const auto& s : layer.states) {
            std::vector<std::shared_ptr<StateMachineBehaviour>> copies;
            for (const auto& b : s.behaviours)
                if (b) copies.push_back(b->clone());
            run.behaviours.push_back(std::move(copies));
        }
        const AnimatorControllerState* first =
            layer.defaultState.empty() ? nullptr : layer.find(layer.defaultState);
        // A default name that matches no state also falls back to the first one. A layer without
        // states keeps a null state and index -1.
        if (!first && !layer.states.empty()) first = &layer.states.front();
        run.state = first;
        run.stateIndex = first ? static_cast<int>(first - layer.states.data()) : -1;
        layers_.push_back(std::move(run));
    }
}

// An unknown hash is ignored, not added. Each setter writes its own field whatever the parameter's
// type, and conditionsHold() chooses the field to read, so setFloat() on an Int parameter does not
// change its comparisons.
void Animator::setFloat(int hash, float v) {
    if (auto it = params_.find(hash); it != params_.end()) it->second.f = v;
}
void Animator::setInt(int hash, int v) {
    if (auto it = params_.find(hash); it != params_.end()) it->second.i = v;
}
void Animator::setBool(int hash, bool v) {
    if (auto it = params_.find(hash); it != params_.end()) it->second.b = v;
}
// An unknown parameter reads as 0, or false in getBool(), just like one holding that value;
// HasParameter() tells the two apart.
float Animator::getFloat(int hash) const {
    auto it = params_.find(hash);
    return it == params_.end() ? 0.f : it->second.f;
}
int Animator::getInt(int hash) const {
    auto it = params_.find(hash);
    return it == params_.end() ? 0 : it->second.i;
}
bool Animator::getBool(int hash) const {
    auto it = params_.find(hash);
    return it != params_.end() && it->second.b;
}

// The layer is not range-checked here, so callers pass one below layerCount(). Null means the
// layer has no state.
std::vector<std::shared_ptr<StateMachineBehaviour>>* Animator::behavioursOf(int layer) {
    LayerRun& run = layers_[layer];
    if (run.stateIndex < 0 || run.stateIndex >= static_cast<int>(run.behaviours.size())) return nullptr;
    return &run.behaviours[run.stateIndex];
}

AnimatorStateInfo Animator::info(int layer) const {
    AnimatorStateInfo i;
    if (layer < 0 || layer >= layerCount()) return i;
    const LayerRun& run = layers_[layer];
    if (!run.state) return i;
    const auto& s = *run.state;
    i.shortNameHash = StringToHash(s.name);
    i.fullPathHash = StringToHash(controller_->layers[layer].name + "." + s.name);
    i.length = s.length;
    i.loop = s.loop;
    i.speed = s.speed;
    // A state without length counts as finished, so an exit time of 1 or less passes at once.
    // Otherwise 3 seconds into a 2 second state that does not loop gives 1.5.
    i.normalizedTime = s.length > 0 ? run.time / s.length : 1.f;
    return i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return info(layer); }

std::string Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].state) return {};
    return layers_[layer].state->name;
}

// Exit callbacks run while the old state is still current, and enter callbacks run once the new
// one is fully in place, so each sees a layer that matches the info it is given.
void Animator::enter(int layer, const AnimatorControllerState* s, float normalizedTime, const std::string& reason,
                     float fade, float fadeOfSource) {
    if (!s) return;
    LayerRun& run = layers_[layer];
    const bool leaving = run.entered && run.state;
    if (leaving) {
        const AnimatorStateInfo old = info(layer);
        if (auto* bs = behavioursOf(layer))
            for (auto& b : *bs) b->OnStateExit(*this, old, layer);
    }
    // Must come before run.state is replaced, as it needs the length of the state being left: a
    // share of 0.25 of a 2 second state is a 0.5 second fade.
    if (leaving && fadeOfSource > 0) fade = fadeOfSource * run.state->length;
    // Only a state that was playing can fade out; a bad length fades nothing.
    if (!leaving || !(fade > 0) || !std::isfinite(fade)) fade = 0;
    // fadeFrom is set only with a positive duration, which the divisions by fadeDuration elsewhere
    // rely on. A fade already running is overwritten here.
    run.fadeFrom = fade > 0 ? run.state : nullptr;
    run.fadeFromTime = run.time;
    run.fadeDuration = fade;
    run.fadeElapsed = 0;
    // Recorded before run.state changes, since the entry names the state being left, and before
    // the enter callbacks, so a change one of them makes is listed after this one.
    changes_.push_back({layer, leaving ? run.state->name : std::string(), s->name, reason, fade});
    const auto& states = controller_->layers[layer].states;
    run.state = s;
    run.stateIndex = static_cast<int>(s - states.data());
    run.time = normalizedTime * s->length;
    run.entered = true;
    const AnimatorStateInfo now = info(layer);
    if (auto* bs = behavioursOf(layer))
        for (auto& b : *bs) b->OnStateEnter(*this, now, layer);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    switchTo(stateHash, layer, normalizedTime, "Play");
}

// The fade's seconds depend on the state each layer is leaving, so the share is handed on for
// enter() to work out per layer.
void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer) {
    char fade[32];
    std::snprintf(fade, sizeof fade, "CrossFade %g", normalizedTransitionDuration);
    switchTo(StringToHash(state), layer, 0, fade, 0, normalizedTransitionDuration);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float fixedDuration, int layer, float normalizedTime) {
    switchTo(StringToHash(state), layer, normalizedTime, "CrossFadeInFixedTime", fixedDuration);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    std::vector<AnimatorClipInfo> out;
    // A quarter of the way through a fade the current clip weighs 0.25 and the one being left
    // 0.75.
    const float w = run.fadeFrom ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.f, 1.f) : 1.f;
    if (run.state && !run.state->clip.empty()) out.push_back({run.state->clip, w});
    if (run.fadeFrom && !run.fadeFrom->clip.empty()) out.push_back({run.fadeFrom->clip, 1 - w});
    return out;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].fadeFrom;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const float fromLength = run.fadeFrom->length;
    return {run.fadeFrom->name, fromLength > 0 ? run.fadeFromTime / fromLength : 1.f, run.fadeDuration,
            std::clamp(run.fadeElapsed / run.fadeDuration, 0.f, 1.f)};
}

void Animator::switchTo(int stateHash, int layer, float normalizedTime, const std::string& reason, float fade,
                        float fadeOfSource) {
    bool found = false;
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        LayerRun& run = layers_[l];
        const AnimatorControllerState* target = nullptr;
        // Hash 0 re-enters the running state through enter(), so its exit and enter callbacks both
        // run.
        if (stateHash == 0) {
            target = run.state;
        } else {
            const auto& cl = controller_->layers[l];
            for (const auto& s : cl.states)
                if (StringToHash(s.name) == stateHash || StringToHash(cl.name + "." + s.name) == stateHash)
                    target = &s;
        }
        if (!target) continue;
        found = true;
        enter(l, target, normalizedTime, reason, fade, fadeOfSource);
    }
    // Warns only when no selected layer had a match. The reason is cut at its first space, so
    // "CrossFade 0.25" is reported as Animator.CrossFade.
    if (!found) EngineLog::instance().warning("Animator." + reason.substr(0, reason.find(' ')) + ": " + name() + " has no state " + std::to_string(stateHash));
}

bool Animator::conditionsHold(const AnimatorStateTransition& t, float normalizedTime) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime && normalizedTime < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        auto it = params_.find(StringToHash(c.parameter));
        if (it == params_.end()) return false;
        const Param& p = it->second;
        // Int values are compared as floats, to share one threshold field with Float parameters.
        const float v = p.type == AnimatorControllerParameterType::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = p.b; break;
        case AnimatorConditionMode::IfNot: ok = !p.b; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// A Bool tested by the same transition keeps its value; only parameters of type Trigger are reset.
void Animator::consumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions)
        if (auto it = params_.find(StringToHash(c.parameter));
            it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger)
            it->second.b = false;
}

// Layers that setController() has already entered are skipped, so their default state is not
// entered twice.
void Animator::onEnable() {
    for (int l = 0; l < layerCount(); ++l)
        if (!layers_[l].entered) enter(l, layers_[l].state, 0, "default");
    MediaTicker<Animator>::join(this);
}

// The parameter values have to be copied before rebuild() resets them. The states left this way
// get no OnStateExit.
void Animator::onDisable() {
    MediaTicker<Animator>::leave(this);
    // A deactivated animator starts over from its default states.
    const auto kept = params_;
    rebuild();
    for (auto& [hash, p] : params_)
        if (auto it = kept.find(hash); it != kept.end()) p = it->second;
}

void Animator::onDestroy() { MediaTicker<Animator>::leave(this); }

// A missing entry and an empty list both give null, so the caller needs a single test.
const std::vector<AnimationEvent>* AnimatorController::eventsOf(std::string_view clip) const {
    if (clip.empty()) return nullptr;
    auto it = clipEvents.find(clip);
    return it == clipEvents.end() || it->second.empty() ? nullptr : &it->second;
}

bool Animator::raiseEvents(int layer, const std::vector<AnimationEvent>& events, float from, float to,
                           float wrappedTo) {
    // Holding the controller keeps the events list and the state alive even if a receiver sets
    // another controller.
    const auto controller = controller_;
    const AnimatorControllerState* state = layers_[layer].state;
    std::vector<std::string> due;
    // With a 1 second loop going from 0.9 to 1.2, the ranges are [0.9, 1) and [0, 0.2), so events
    // at 0.95 and 0.1 are both due.
    for (const AnimationEvent& e : events)
        if ((e.time >= from && e.time < to) || (wrappedTo >= 0 && e.time < wrappedTo))
            due.push_back(e.functionName);
    for (const std::string& name : due) {
        if (sendMessage(gameObject(), name) == 0)
            EngineLog::instance().warning("animation event " + name + " of state " + state->name + " on " +
                                          gameObject().name() + " has no receiver");
        // The order matters: the controller is compared before layers_ is indexed, since a new
        // controller may have fewer layers.
        if (destroyed() || !isActiveAndEnabled() || controller_ != controller ||
            layers_[layer].state != state)
            return false;
    }
    return true;
}

void Animator::tick(const GameTime& time) { Update(time.deltaTime()); }

void Animator::Update(float dt) {
    // A clip event's receiver may destroy this animator: it lives to the end of the step.
    const auto keepAlive = weak_from_this().lock();
    for (int l = 0; l < layerCount(); ++l) {
        LayerRun& run = layers_[l];
        if (!run.state) continue;
        // The fade's clock follows the animator's speed alone, while the state being left also
        // moves at its own speed. That state loops on but raises no events here.
        if (run.fadeFrom) {
            const AnimatorControllerState& from = *run.fadeFrom;
            run.fadeElapsed += dt * speed;
            run.fadeFromTime += dt * speed * from.speed;
            if (from.loop && from.length > 0 && run.fadeFromTime >= from.length)
                run.fadeFromTime = std::fmod(run.fadeFromTime, from.length);
            if (run.fadeElapsed >= run.fadeDuration) run.fadeFrom = nullptr;
        }
        const float before = run.time;
        run.time += dt * speed * run.state->speed;
        float after = run.time, wrappedTo = -1;
        if (run.state->loop && run.state->length > 0 && run.time >= run.state->length) {
            run.time = std::fmod(run.time, run.state->length);
            after = run.state->length;
            wrappedTo = run.time;
        }
        if (const auto* events = controller_->eventsOf(run.state->clip);
            events && !raiseEvents(l, *events, before, after, wrappedTo)) {
            // A receiver that switched this layer's state ends the step for this layer only; the
            // new state starts moving in the next step.
            if (destroyed() || !isActiveAndEnabled()) return;
            continue;
        }
        const float nt = run.state->length > 0 ? run.time / run.state->length : 1.f;
        const auto& cl = controller_->layers[l];
        const AnimatorStateTransition* taken = nullptr;
        // Any-state transitions go first and skip the current state as destination, which would
        // otherwise be re-entered on each step while the conditions hold.
        for (const auto& t : cl.anyStateTransitions)
            if (t.destination != run.state->name && conditionsHold(t, nt)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (const auto& t : run.state->transitions)
                if (conditionsHold(t, nt)) {
                    taken = &t;
                    break;
                }
        if (taken) {
            // Triggers are consumed only once the destination is found, and before enter(), so an
            // enter callback can set them again. A state entered here gets no OnStateUpdate in
            // this step.
            if (const auto* dest = cl.find(taken->destination)) {
                consumeTriggers(*taken);
                enter(l, dest, 0, "transition", taken->duration);
                continue;
            }
        }
        const AnimatorStateInfo now = info(l);
        if (auto* bs = behavioursOf(l))
            for (auto& b : *bs) b->OnStateUpdate(*this, now, l);
    }
}

} // namespace zq
