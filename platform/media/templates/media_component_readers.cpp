/*
 * Reads JSON in two ways: template entries fill components on a game object, and whole documents
 * become shared assets. Component readers set plain values at once and hand references to other
 * nodes and assets to TemplateLinks, whose callbacks check a Ref before they write to the
 * component. Decoders parse the text, build the asset from its nested lists and ask
 * MediaContentTypes for the behaviours and track types named in it, so those must have been added
 * before such an asset is decoded. Input that does not fit is refused by throwing Bad with a text
 * naming the key or item.
 */
#include "platform/media/templates/media_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/transform.h"
#include "platform/engine/video_clip.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/templates/media_content_types.h"
#include "platform/media/timeline.h"
#include "platform/media/video_player.h"
#include "platform/media/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A missing key leaves out untouched. All three numbers are read before the assignment, so a
// failure on the second or third does not leave a half-changed vector.
void readVector3(const json& e, const char* key, Vector3& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || v->size() != 3) throw Bad(std::string(key) + " is not [x, y, z]");
        out = {number((*v)[0], key), number((*v)[1], key), number((*v)[2], key)};
    }
}

// An asset field of kind T set on the component once the tree is whole.
template <class T, class C, class Set>
void assetField(const json& e, const char* key, AssetKind kind, C& component, TemplateLinks& links, Set set) {
    // The callback holds a Ref and not the component's address, because it runs after the reader
    // has returned and the component may be gone by then. key is captured as a bare pointer, so
    // callers must pass text that lives on, as the literals in the readers below do.
    Ref<C> target(component);
    readAsset(e, key, kind, links, [target, set, key](std::shared_ptr<Asset> a) {
        auto typed = std::dynamic_pointer_cast<T>(a);
        // A null asset passes this check and reaches set as null. An asset of another class gives
        // a null cast from a non-null a, and that is refused.
        if (a && !typed) throw Bad(std::string(key) + " is not of its kind");
        if (C* t = target.get()) set(*t, std::move(typed));
    });
}

void animator(GameObject& go, const json& e, TemplateLinks& links) {
    auto& a = ensure<Animator>(go);
    readFloat(e, "speed", a.speed);
    // speed is set at once, but the controller arrives when the link runs, and through
    // setController instead of a plain field write.
    assetField<AnimatorController>(e, "controller", AnimatorController::kindValue(), a, links,
                                   [](Animator& t, std::shared_ptr<AnimatorController> c) { t.setController(c); });
}

void particleSystem(GameObject& go, const json& e) {
    auto& p = ensure<ParticleSystem>(go);
    readFloat(e, "duration", p.main.duration);
    readBool(e, "loop", p.main.loop);
    readFloat(e, "startDelay", p.main.startDelay);
    readFloat(e, "simulationSpeed", p.main.simulationSpeed);
    readColor(e, "startColor", p.main.startColor);
    readBool(e, "playOnAwake", p.main.playOnAwake);
    readBool(e, "emission", p.emission.enabled);
    readFloat(e, "rateOverTime", p.emission.rateOverTime);
    // The test comes after the reads, so it judges the value the component ends up with. A
    // duration of 0 is accepted.
    if (p.main.duration < 0) throw Bad("duration is below 0");
}

void audioSource(GameObject& go, const json& e, TemplateLinks& links) {
    auto& s = ensure<AudioSource>(go);
    readBool(e, "loop", s.loop);
    readBool(e, "playOnAwake", s.playOnAwake);
    readFloat(e, "volume", s.volume);
    readFloat(e, "pitch", s.pitch);
    readFloat(e, "spatialBlend", s.spatialBlend);
    readFloat(e, "panStereo", s.panStereo);
    readBool(e, "mute", s.mute);
    assetField<AudioClip>(e, "clip", AssetKind::AudioClip, s, links,
                          [](AudioSource& t, std::shared_ptr<AudioClip> c) { t.clip = std::move(c); });
}

void videoPlayer(GameObject& go, const json& e, TemplateLinks& links) {
    auto& v = ensure<VideoPlayer>(go);
    readString(e, "url", v.url);
    readBool(e, "isLooping", v.isLooping);
    readBool(e, "playOnAwake", v.playOnAwake);
    readFloat(e, "playbackSpeed", v.playbackSpeed);
    assetField<VideoClip>(e, "clip", AssetKind::VideoClip, v, links,
                          [](VideoPlayer& t, std::shared_ptr<VideoClip> c) { t.clip = std::move(c); });
}

void playableDirector(GameObject& go, const json& e, TemplateLinks& links) {
    auto& d = ensure<PlayableDirector>(go);
    readBool(e, "playOnAwake", d.playOnAwake);
    readEnum(e, "extrapolationMode", d.extrapolationMode,
             {{"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}});
    Ref<PlayableDirector> target(d);
    // Bindings wait for the timeline: the track names are checked against it.
    auto bindings = std::make_shared<std::vector<std::pair<std::string, Ref<GameObject>>>>();
    // Each binding gets its slot now, with an empty node that a link fills in later. The callbacks
    // share the vector through a shared_ptr because they outlive this call.
    if (auto* b = field(e, "bindings")) {
        if (!b->is_object()) throw Bad("bindings is not an object of track names to node paths");
        for (auto& [track, path] : b->items()) {
            if (!path.is_string()) throw Bad("binding " + track + " is not a node path");
            bindings->push_back({track, {}});
            // The callback keeps the index and not the element's address, as a later push_back may
            // move the elements. With two tracks bound, the first callback still writes to slot 0
            // after slot 1 was added.
            const std::size_t at = bindings->size() - 1;
            links.node("bindings", path.get<std::string>(),
                       [bindings, at](GameObject& node) { (*bindings)[at].second = Ref<GameObject>(node); });
        }
    }
    // This callback reads the slots that the node callbacks fill, so it has to run after them; the
    // node links are registered first.
    readAsset(e, "playableAsset", TimelineAsset::kindValue(), links, [target, bindings](std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<TimelineAsset>(a);
        if (a && !t) throw Bad("playableAsset is not a TimelineAsset");
        PlayableDirector* dir = target.get();
        if (!dir) return;
        // The timeline goes in before the bindings, since SetGenericBinding needs its tracks. A
        // false answer means an unknown track name and fails the load.
        dir->playableAsset = std::move(t);
        for (auto& [track, node] : *bindings)
            if (!dir->SetGenericBinding(track, node.get())) throw Bad("the timeline has no track " + track);
    });
}

void skeletonGraphic(GameObject& go, const json& e, TemplateLinks& links) {
    auto& g = ensure<SkeletonGraphic>(go);
    readString(e, "startingAnimation", g.startingAnimation);
    readBool(e, "startingLoop", g.startingLoop);
    readBool(e, "freeze", g.freeze);
    assetField<SkeletonData>(e, "skeletonData", SkeletonData::kindValue(), g, links,
                             [](SkeletonGraphic& t, std::shared_ptr<SkeletonData> d) { t.setSkeletonData(d); });
}

void virtualCamera(GameObject& go, const json& e, TemplateLinks& links) {
    auto& v = ensure<VirtualCamera>(go);
    readInt(e, "priority", v.priority);
    readVector3(e, "followOffset", v.followOffset);
    readFloat(e, "fieldOfView", v.lens.fieldOfView);
    readFloat(e, "orthographicSize", v.lens.orthographicSize);
    // Both references name a node by its path and end up on that node's transform, which may
    // belong to a node written later in the template.
    readRef(e, "follow", v.follow, links, "transform");
    readRef(e, "lookAt", v.lookAt, links, "transform");
}

void targetGroup(GameObject& go, const json& e, TemplateLinks& links) {
    auto& g = ensure<TargetGroup>(go);
    auto* members = field(e, "members");
    // Without a members key the group keeps the targets it has. With one the list replaces them,
    // and an empty list leaves none.
    if (!members) return;
    if (!members->is_array()) throw Bad("members is not a list");
    g.m_Targets.clear();
    // The list gets its full size before a link is registered, so each callback can find its
    // element by index: the second member writes to m_Targets[1]. weight and radius are set right
    // away, while target waits for its node.
    g.m_Targets.resize(members->size());
    for (std::size_t i = 0; i < members->size(); ++i) {
        const json& m = (*members)[i];
        if (!m.is_object()) throw Bad("a member is not an object");
        readFloat(m, "weight", g.m_Targets[i].weight);
        readFloat(m, "radius", g.m_Targets[i].radius);
        Ref<TargetGroup> target(g);
        auto* path = field(m, "target");
        if (!path || !path->is_string()) throw Bad("a member has no target path");
        links.node("members", path->get<std::string>(), [target, i](GameObject& node) {
            if (TargetGroup* t = target.get()) t->m_Targets[i].target = Ref<Transform>(node.transform());
        });
    }
}

// --- asset forms -----------------------------------------------------------

json parseObject(std::string_view bytes, const char* what) {
    // The null callback and the false switch off nlohmann's exceptions, so broken text gives a
    // discarded value. It then ends in the same Bad as valid JSON that is not an object, such as
    // [1].
    auto j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw Bad(std::string(what) + " is not a JSON object");
    return j;
}

// Treats a missing key as an empty list, so callers can loop without a test of their own. The
// result refers into e or to the static empty array, never to a local, so it is valid for as long
// as e is.
const json& listOf(const json& e, const char* key) {
    static const json empty = json::array();
    auto* v = field(e, key);
    if (!v) return empty;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list");
    return *v;
}

// [{"time", <nameKey>}, ...] of an owner ("clip x"), each named and at 0 s
// or later, into time order.
template <class Event>
void readTimedEvents(const json& list, const char* nameKey, std::string Event::*name, const std::string& owner,
                     std::vector<Event>& out) {
    for (const json& e : list) {
        Event event;
        readFloat(e, "time", event.time);
        // name points to the member that nameKey fills, functionName for animation events and name
        // for skeleton events, so one loop serves both types.
        readString(e, nameKey, event.*name);
        if ((event.*name).empty()) throw Bad("an event of " + owner + " has no " + nameKey);
        // NaN does not compare below 0, so isfinite is what keeps it out. A NaN time would also
        // break the ordering that the sort relies on.
        if (!std::isfinite(event.time) || event.time < 0)
            throw Bad("an event of " + owner + " has no time of 0 or more");
        out.push_back(std::move(event));
    }
    // Being stable, the sort keeps the written order of events at the same time: 0.5, 0.1, 0.5
    // becomes 0.1 followed by the two at 0.5 as they were written. It covers whatever out held
    // before the call as well.
    std::stable_sort(out.begin(), out.end(), [](const Event& x, const Event& y) { return x.time < y.time; });
}

// Serves both a state's own transitions and a layer's anyState list. An empty destination is
// refused here, but whether the name exists cannot be told yet, as the layer's states are still
// being read.
AnimatorStateTransition transition(const json& t) {
    AnimatorStateTransition out;
    readString(t, "to", out.destination);
    if (out.destination.empty()) throw Bad("a transition has no destination (to)");
    readBool(t, "hasExitTime", out.hasExitTime);
    readFloat(t, "exitTime", out.exitTime);
    readFloat(t, "duration", out.duration);
    for (const json& c : listOf(t, "conditions")) {
        AnimatorCondition cond;
        readEnum(c, "mode", cond.mode,
                 {{"If", AnimatorConditionMode::If}, {"IfNot", AnimatorConditionMode::IfNot},
                  {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                  {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}});
        readString(c, "parameter", cond.parameter);
        readFloat(c, "threshold", cond.threshold);
        out.conditions.push_back(std::move(cond));
    }
    return out;
}

// Builds from the inside out: a state is finished before it moves into its layer, and a layer
// before it moves into the controller. A throw at any depth drops the half-built controller,
// because nothing outside holds it yet.
std::shared_ptr<Asset> animatorController(const content::AssetDecoders::Input& in) {
    // j has to live through all the loops, since the lists they walk are references into it.
    const json j = parseObject(in.bytes, "an animator controller");
    auto c = std::make_shared<AnimatorController>();
    for (const json& p : listOf(j, "parameters")) {
        AnimatorControllerParameter param;
        readString(p, "name", param.name);
        readEnum(p, "type", param.type,
                 {{"Float", AnimatorControllerParameterType::Float}, {"Int", AnimatorControllerParameterType::Int},
                  {"Bool", AnimatorControllerParameterType::Bool},
                  {"Trigger", AnimatorControllerParameterType::Trigger}});
        // The JSON value decides which default is set, not the parameter's type. A number sets
        // both the float and the int, the int cut towards 0, so 1.5 gives 1.5 and 1.
        if (auto* d = field(p, "default")) {
            if (d->is_boolean()) param.defaultBool = d->get<bool>();
            else {
                param.defaultFloat = number(*d, "default");
                param.defaultInt = static_cast<int>(param.defaultFloat);
            }
        }
        c->parameters.push_back(std::move(param));
    }
    for (const json& l : listOf(j, "layers")) {
        AnimatorControllerLayer layer;
        readString(l, "name", layer.name);
        readString(l, "defaultState", layer.defaultState);
        for (const json& s : listOf(l, "states")) {
            AnimatorControllerState state;
            readString(s, "name", state.name);
            if (state.name.empty()) throw Bad("a state has no name");
            readString(s, "clip", state.clip);
            readFloat(s, "length", state.length);
            readBool(s, "loop", state.loop);
            readFloat(s, "speed", state.speed);
            for (const json& t : listOf(s, "transitions")) state.transitions.push_back(transition(t));
            // A clip's events, written on a state that plays it.
            if (!listOf(s, "events").empty()) {
                if (state.clip.empty()) throw Bad("state " + state.name + " has events but no clip");
                // Events belong to the clip, not to the state, so there is one list per clip name
                // for the whole controller, across its layers. A list that already has events came
                // from an earlier state. Several states may play one clip, but just one of them
                // may write its events.
                auto& events = c->clipEvents[state.clip];
                if (!events.empty()) throw Bad("the events of clip " + state.clip + " are given twice");
                readTimedEvents(listOf(s, "events"), "function", &AnimationEvent::functionName, "clip " + state.clip,
                                events);
            }
            for (const json& b : listOf(s, "behaviours")) {
                std::string type;
                readString(b, "type", type);
                // The reader is given the whole entry, type included, and may itself throw for
                // fields it cannot take.
                const auto* reader = MediaContentTypes::Instance().behaviour(type);
                if (!reader) throw Bad("no state behaviour type \"" + type + "\"");
                state.behaviours.push_back((*reader)(b));
            }
            layer.states.push_back(std::move(state));
        }
        for (const json& t : listOf(l, "anyState")) layer.anyStateTransitions.push_back(transition(t));
        // This waits until the layer has all its states, since a transition may name one written
        // further down, as when idle goes to attack. Names are looked up within the layer, so a
        // state of another layer does not count.
        for (const auto& s : layer.states)
            for (const auto& t : s.transitions)
                if (!layer.find(t.destination)) throw Bad("a transition goes to no state " + t.destination);
        // Leaving defaultState out is allowed; a name that is given must match a state of this
        // layer.
        if (!layer.defaultState.empty() && !layer.find(layer.defaultState))
            throw Bad("defaultState names no state " + layer.defaultState);
        c->layers.push_back(std::move(layer));
    }
    return c;
}

std::shared_ptr<Asset> timelineAsset(const content::AssetDecoders::Input& in) {
    const json j = parseObject(in.bytes, "a timeline");
    auto t = std::make_shared<TimelineAsset>();
    for (const json& tr : listOf(j, "tracks")) {
        TimelineTrack track;
        readString(tr, "name", track.name);
        readBool(tr, "muted", track.muted);
        readEnum(tr, "kind", track.kind,
                 {{"Animation", TimelineTrackKind::Animation}, {"Activation", TimelineTrackKind::Activation},
                  {"Audio", TimelineTrackKind::Audio}, {"Control", TimelineTrackKind::Control},
                  {"Playable", TimelineTrackKind::Playable}});
        // Stays null for a track without a type key, which then has just its kind. Otherwise the
        // registered entry supplies the mixer here and the payload of each clip below.
        const MediaContentTypes::TrackType* type = nullptr;
        if (auto* ty = field(tr, "type")) {
            if (!ty->is_string()) throw Bad("a track's type is not a text");
            type = MediaContentTypes::Instance().trackType(ty->get<std::string>());
            if (!type) throw Bad("no timeline track type \"" + ty->get<std::string>() + "\"");
            track.mixer = type->mixer;
        }
        for (const json& c : listOf(tr, "clips")) {
            TimelineClip clip;
            readString(c, "name", clip.displayName);
            // These start at 0, so a time left out of the entry counts as 0.
            float start = 0, duration = 0, easeIn = 0, easeOut = 0;
            readFloat(c, "start", start);
            readFloat(c, "duration", duration);
            readFloat(c, "easeIn", easeIn);
            readFloat(c, "easeOut", easeOut);
            if (duration < 0 || easeIn < 0 || easeOut < 0) throw Bad("a clip's times are below 0");
            clip.start = start;
            clip.duration = duration;
            clip.easeIn = easeIn;
            clip.easeOut = easeOut;
            // operator[] on a const json needs the key to exist, so contains is asked first, and a
            // clip without an asset hands null json to the maker. A track type may have no maker
            // at all, and then the payload is not touched.
            if (type && type->clip) clip.asset = type->clip(c.contains("asset") ? c["asset"] : json());
            track.clips.push_back(std::move(clip));
        }
        t->tracks.push_back(std::move(track));
    }
    return t;
}

std::shared_ptr<Asset> skeletonData(const content::AssetDecoders::Input& in) {
    const json j = parseObject(in.bytes, "skeleton data");
    auto d = std::make_shared<SkeletonData>();
    for (const json& a : listOf(j, "animations")) {
        SkeletonAnimationData anim;
        readString(a, "name", anim.name);
        readFloat(a, "duration", anim.duration);
        // The name is checked before the events are read, because it is their key in d->events and
        // part of their error texts.
        if (anim.name.empty()) throw Bad("an animation has no name");
        if (anim.duration < 0) throw Bad("animation " + anim.name + " lasts below 0 s");
        // An animation without events gets no entry in d->events, so a lookup by its name finds
        // nothing.
        if (!listOf(a, "events").empty()) {
            readTimedEvents(listOf(a, "events"), "name", &SkeletonEventData::name, "animation " + anim.name,
                            d->events[anim.name]);
        }
        d->animations.push_back(std::move(anim));
    }
    for (const json& skin : listOf(j, "skins")) {
        // is_string goes first, since get would throw the JSON library's own error for a value
        // such as 3 instead of this reason.
        if (!skin.is_string() || skin.get<std::string>().empty()) throw Bad("a skin is not a name");
        d->skins.push_back(skin.get<std::string>());
    }
    return d;
}

} // namespace

// The names are the type values that template entries carry. Readers that refer to nodes or assets
// take the links as a third argument, the others do without. AudioListener and CameraBrain read no
// fields, so their entry just has to be there.
void MediaComponentReaders::registerAll(content::TemplateComponentReaders& readers) {
    readers.add("Animator", animator);
    readers.add("ParticleSystem", particleSystem);
    readers.add("AudioSource", audioSource);
    readers.add("AudioListener", [](GameObject& go, const json&) { ensure<AudioListener>(go); });
    readers.add("VideoPlayer", videoPlayer);
    readers.add("PlayableDirector", playableDirector);
    readers.add("SkeletonGraphic", skeletonGraphic);
    readers.add("VirtualCamera", virtualCamera);
    readers.add("CameraBrain", [](GameObject& go, const json&) { ensure<CameraBrain>(go); });
    readers.add("TargetGroup", targetGroup);
}

void MediaComponentReaders::registerDecoders(content::AssetDecoders& decoders) {
    decoders.add("AnimatorController", animatorController);
    decoders.add("TimelineAsset", timelineAsset);
    decoders.add("SkeletonData", skeletonData);
}

void registerMediaContent(content::TemplateComponentReaders& readers) { MediaComponentReaders::registerAll(readers); }
void registerMediaDecoders(content::AssetDecoders& decoders) { MediaComponentReaders::registerDecoders(decoders); }

} // namespace zq
