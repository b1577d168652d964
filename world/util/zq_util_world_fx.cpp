/*
 * Helpers that scene code calls to replay, time, colour and clear effects, to drive animators and
 * Spine graphics, to read timelines and to reach Lua behaviors. Each call starts from the object
 * it is handed, looks up the component it needs and keeps nothing for the next call. Missing
 * objects or components usually give 0, false or no action, so a 0 from the timing functions can
 * mean "not found" as well as a real zero. GetLuaTable and CallBaseLuaFunction instead throw
 * std::invalid_argument when the behavior is absent.
 */
#include "world/util/zq_util_world.h"

#include "core/behavior/zq_lua_behavior.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/timeline.h"
#include "platform/render/trail_renderer.h"
#include "ui/zq_ui_instance.h"
#include "world/actors/zq_actor_loader.h"
#include "world/fx/zq_fx_info.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace zq {

namespace {

// The duration of one object and its subtree; 0 is unbounded or unknown.
float durationOf(GameObject& g) {
    float length = 0;
    // A particle system with emission off is skipped entirely, so its loop flag cannot make the
    // result unbounded.
    if (auto* ps = g.getComponent<ParticleSystem>(); ps && ps->emission.enabled) {
        if (ps->main.loop) return 0;
        // Start delay plus emission time: a delay of 0.5 and a duration of 2 give 2.5. Particle
        // lifetimes are not added.
        const float own = ps->main.startDelayMultiplier() + ps->main.duration;
        length = own > 0 ? own : 0;
    }
    if (auto* a = g.getComponent<Animator>()) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        if (info.loop) return 0;
        length = std::max(length, info.length);
    }
    Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const float child = durationOf(t.getChild(i).gameObject());
        // A child reporting 0 makes the whole subtree 0, because a maximum would hide it: children
        // of 1.5 and 3 give at least 3, but 1.5 and 0 give 0.
        if (child < 0.001f) return 0;
        length = std::max(length, child);
    }
    return length;
}

// Returns 0 to 15, or -1 for anything else, which callers must test before doing arithmetic. The
// cast to unsigned char keeps tolower defined for negative char values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Accepts a listed colour name in any letter case, or '#' followed by 3, 4, 6 or 8 hex digits. A
// name is swapped for its hex form and then parsed like any other. On false, out is left
// untouched.
bool ZqUtilWorld::ParseHtmlColor(const std::string& text, float out[4]) {
    static const std::pair<const char*, const char*> names[] = {
        {"red", "#ff0000"},    {"cyan", "#00ffff"},    {"blue", "#0000ff"},     {"darkblue", "#0000a0"},
        {"lightblue", "#add8e6"}, {"purple", "#800080"}, {"yellow", "#ffff00"},  {"lime", "#00ff00"},
        {"fuchsia", "#ff00ff"}, {"white", "#ffffff"},   {"silver", "#c0c0c0"},   {"grey", "#808080"},
        {"black", "#000000"},  {"orange", "#ffa500"},  {"brown", "#a52a2a"},    {"maroon", "#800000"},
        {"green", "#008000"},  {"olive", "#808000"},   {"navy", "#000080"},     {"teal", "#008080"},
        {"aqua", "#00ffff"},   {"magenta", "#ff00ff"}};
    std::string t = text;
    if (t.empty()) return false;
    if (t[0] != '#') {
        std::string lower(t.size(), ' ');
        std::transform(t.begin(), t.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        auto it = std::find_if(std::begin(names), std::end(names), [&](auto& n) { return lower == n.first; });
        if (it == std::end(names)) return false;
        t = it->second;
    }
    const std::string digits = t.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1, so the forms without an alpha channel come out opaque.
    float rgba[4] = {0, 0, 0, 1};
    for (std::size_t c = 0; c < channels; ++c) {
        int v;
        if (shortForm) {
            const int d = hexDigit(digits[c]);
            if (d < 0) return false;
            // Times 17 doubles the digit, as the short form requires: 8 becomes 136, which is
            // 0x88, and f becomes 255.
            v = d * 17;
        } else {
            const int hi = hexDigit(digits[2 * c]), lo = hexDigit(digits[2 * c + 1]);
            if (hi < 0 || lo < 0) return false;
            v = hi * 16 + lo;
        }
        rgba[c] = static_cast<float>(v) / 255.f;
    }
    std::copy(rgba, rgba + 4, out);
    return true;
}

// Restarts every particle system and animator under the object, inactive ones included.
void ZqUtilWorld::replayFx(Transform* transFx) {
    if (!transFx) return;
    GameObject& g = transFx->gameObject();
    for (ParticleSystem* p : g.getComponentsInChildren<ParticleSystem>(true)) {
        // Stop and Clear come before Play so that particles left from the previous run do not mix
        // with the new one.
        p->Stop(true);
        p->Clear(true);
        p->Play(true);
    }
    for (Animator* a : g.getComponentsInChildren<Animator>(true)) a->Play(0);
}

float ZqUtilWorld::getParticleDuration(Transform* particle) {
    return particle ? durationOf(particle->gameObject()) : 0.f;
}

void ZqUtilWorld::SetParticleSystemStartColor(Transform* trans, const std::string& color) {
    if (!trans) return;
    auto* ps = trans->gameObject().getComponent<ParticleSystem>();
    if (!ps) return;
    float c[4];
    // c has no values until parsing succeeds, so a bad colour must leave here, keeping the current
    // start colour.
    if (!ParseHtmlColor(color, c)) return;
    ps->main.startColor = {c[0], c[1], c[2], c[3]};
}

// Finds the first activation track whose bound object has the fixed name below and returns the
// start of its earliest clip. The binding is looked up by track name; no match, or a track without
// clips, gives 0.
double ZqUtilWorld::GetTimeLineTrackStartTime(Transform* trans) {
    if (!trans) return 0;
    auto* d = trans->gameObject().getComponent<PlayableDirector>();
    if (!d || !d->playableAsset) return 0;
    for (const auto& track : d->playableAsset->tracks) {
        if (track.kind != TimelineTrackKind::Activation) continue;
        GameObject* bound = d->GetGenericBinding(track.name);
        if (!bound || bound->name() != "e_scene_hero_show_01") continue;
        // Seeded from a real clip, since a seed of 0 would beat every later start: clips at 2.5
        // and 1 give 1.
        double start = track.clips.empty() ? 0 : track.clips.front().start;
        for (const auto& c : track.clips) start = std::min(start, c.start);
        return start;
    }
    return 0;
}

// Matches the clip's name, not the state's, and takes the first hit in layer order.
float ZqUtilWorld::GetClipLength(Animator* animator, const std::string& clipName) {
    if (!animator || clipName.empty() || !animator->runtimeAnimatorController()) return 0;
    for (const auto& layer : animator->runtimeAnimatorController()->layers)
        for (const auto& s : layer.states)
            if (s.clip == clipName) return s.length;
    return 0;
}

void ZqUtilWorld::SetAnimatorFloat(Animator* animator, int id, float value) {
    if (animator) animator->setFloat(id, value);
}

// Only layer 0 is asked, and IsName compares the state's name. The layer count is checked first
// because the state query needs a layer to exist.
bool ZqUtilWorld::IsAnimRun(const std::shared_ptr<ZqActorLoader>& actor, const std::string& animName) {
    const Animator* a = actor ? actor->animator.get() : nullptr;
    return a && a->layerCount() > 0 && a->GetCurrentAnimatorStateInfo(0).IsName(animName);
}

void ZqUtilWorld::PlaySpineAnim(SkeletonGraphic* graphic, const std::string& animName, bool isLoop) {
    if (!graphic) return;
    const auto& data = graphic->skeletonDataAsset();
    // Checked before anything is reset, so an unknown name leaves the current animation running.
    if (!data || !data->FindAnimation(animName)) {
        EngineLog::instance().warning("PlaySpineAnim: the skeleton has no animation " + animName);
        return;
    }
    // The setup pose undoes bone and slot changes the old animation made that the new one may not
    // key. Clearing the tracks makes the new animation start without mixing from the old one.
    graphic->skeleton().SetToSetupPose();
    graphic->AnimationState().ClearTracks();
    graphic->AnimationState().SetAnimation(0, animName, isLoop);
}

float ZqUtilWorld::GetSpineAnimTime(SkeletonGraphic* graphic, const std::string& aniName) {
    if (!graphic || !graphic->skeletonDataAsset()) return 0;
    const auto* a = graphic->skeletonDataAsset()->FindAnimation(aniName);
    return a ? a->duration : 0.f;
}

// Attaches a Lua behavior once: if the object already has one, the call does nothing, even for a
// different luaFile.
void ZqUtilWorld::AddBaseLua(Transform* trans, const std::string& luaFile) {
    if (!trans || luaFile.empty()) return;
    GameObject& g = trans->gameObject();
    if (g.getComponent<ZqLuaBehavior>()) return;
    auto& b = g.addComponent<ZqLuaBehavior>();
    // Must be set before LoadLuaFile, which is given no file name of its own.
    b.luaFile = luaFile;
    b.LoadLuaFile();
}

// Does nothing for a null record or one whose root has not loaded or is gone.
void ZqUtilWorld::ClearTrail(const std::shared_ptr<ZqFxInfo>& fx) {
    Transform* root = fx ? fx->transRoot.get() : nullptr;
    if (!root) return;
    for (TrailRenderer* t : root->gameObject().getComponentsInChildren<TrailRenderer>()) t->Clear();
}

std::shared_ptr<lua::LuaValueRef> ZqUtilWorld::GetLuaTable(GameObject* obj) {
    ZqLuaBehavior* b = obj ? obj->getComponent<ZqLuaBehavior>() : nullptr;
    if (!b) throw std::invalid_argument("GetLuaTable: the object has no ZqLuaBehavior");
    return b->GetLuaTable();
}

// A null window is ignored, but a window without a root, or whose root lacks the behavior, throws.
void ZqUtilWorld::CallBaseLuaFunction(const std::shared_ptr<ZqUIInstance>& ui, const std::string& funcName,
                                      int param) {
    if (!ui) return;
    Transform* root = ui->transRoot.get();
    ZqLuaBehavior* b = root ? root->gameObject().getComponent<ZqLuaBehavior>() : nullptr;
    if (!b) throw std::invalid_argument("CallBaseLuaFunction: the window's root has no ZqLuaBehavior");
    // The Lua function receives a single argument, the int widened to 64 bits.
    b->CallLuaFunction(funcName, std::vector<Value>{Value(static_cast<std::int64_t>(param))});
}

} // namespace zq
