/*
 * Compares the running battle with what was last logged and writes one line per difference, once a
 * frame. Units and effect views are remembered by id together with a weak pointer, so an id taken
 * over by a new object counts as new, and remembering an object does not keep it alive. Damage
 * texts have no lasting object to compare; they are read from a request log by its running count.
 */
#include "app/battle_console.h"

#include "battle/scene/actor_display_mgr.h"
#include "battle/systems/asset_action_system.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/gs.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <set>

namespace zq::app {

namespace {

// Differences below the console's own precision are not changes.
bool moved(const Vector3& a, const Vector3& b) {
    // The limit is half of the last digit printed with "%.2f", tested on each axis: 1.000 to 1.004
    // is no move, 1.000 to 1.006 is one.
    return std::fabs(a.x - b.x) >= 0.005f || std::fabs(a.y - b.y) >= 0.005f || std::fabs(a.z - b.z) >= 0.005f;
}

bool turned(float a, float b) {
    // Takes the shorter way round the circle: 359.98 and 0.01 differ by 359.97, which becomes 0.03
    // and stays below the limit, so crossing north is not reported as a full turn.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d) >= 0.05f;
}

bool frozenOf(const SceneCharacter& c) { return c.actorLoader && c.actorLoader->freezeForbidAniState; }

// Where the scale tween is headed, as the loader clamps it.
float scaleOf(const SceneCharacter& c) {
    if (!c.actorLoader) return 1;
    // The tween's target is read, not its current value, so a scale change gives one line instead
    // of one per frame of the tween.
    return std::clamp(c.actorLoader->wantToScaleValue(), ZqActorLoader::kSmallestScale, ZqActorLoader::kLargestScale);
}

// What the actor's first renderer wears; none before the actor has loaded.
std::optional<std::string> materialOf(const SceneCharacter& c) {
    ZqActorBehaviour* b = c.actorLoader ? c.actorLoader->actorBehaviour.get() : nullptr;
    // No value means there is no renderer to look at, while an empty string means a renderer
    // without a front material. reportState passes over the first and writes the second as
    // "restored".
    if (!b || b->listRenderer.empty()) return std::nullopt;
    Renderer* r = b->listRenderer.front().get();
    if (!r) return std::nullopt;
    const auto materials = r->sharedMaterials();
    return materials.empty() || !materials.front() ? std::string() : materials.front()->name;
}

float facingOf(const SceneCharacter& c) {
    Transform* t = c.transform();
    float y = t ? t->eulerAngles().y : 0.0f;
    // From 359.95 upwards one decimal would round to 360.0, so a turn is taken off: 359.97 becomes
    // -0.03, next to the zero it stands for.
    if (y >= 359.95f) y -= 360;
    return y;
}

} // namespace

void BattleConsole::lateUpdate() {
    reportDisplay();
    reportUnits();
    reportDamageTexts();
    reportEffects();
}

void BattleConsole::reportDisplay() {
    ActorDisplayMgr* display = ActorDisplayMgr::Instance();
    if (display == displayShown_.get()) return;
    // Stored also when null: a display's going writes nothing, but one that comes later is
    // reported again.
    displayShown_ = display;
    if (display) EngineLog::instance().info("battle: display component on " + display->gameObject().name());
}

void BattleConsole::reportUnits() {
    char line[200];
    // Collects the ids met in this pass; the loop at the end removes the remembered units that are
    // not among them.
    std::set<int> present;
    for (const auto& c : BattleUnitRegistry::Instance().characters()) {
        present.insert(c->guid);
        const Pose now{std::shared_ptr<const void>(c), c->pos3d(), facingOf(*c), frozenOf(*c), scaleOf(*c), materialOf(*c)};
        auto it = shown_.find(c->guid);
        // An expired pointer locks to null and so differs from the living unit too. The old unit
        // is written as removed and the iterator set to the end, which makes the next block log
        // the newcomer as created in the same pass.
        if (it != shown_.end() && it->second.unit.lock() != now.unit.lock()) {
            EngineLog::instance().info("battle: unit " + std::to_string(c->guid) + " removed");
            shown_.erase(it);
            it = shown_.end();
        }
        if (it == shown_.end()) {
            std::snprintf(line, sizeof line, "battle: unit %d created hero %d camp %d at (%.2f, %.2f, %.2f)", c->guid,
                          c->_cfgId, static_cast<int>(c->GetCampType()), now.position.x, now.position.y,
                          now.position.z);
            EngineLog::instance().info(line);
            // The first pose is the baseline for everything: a unit that is already frozen or
            // scaled when first seen gets only its "created" line.
            shown_.emplace(c->guid, now);
            continue;
        }
        // Has to come before the movement test, whose continue would otherwise skip the state
        // changes of a unit that stands still.
        reportState(c->guid, now, it->second);
        // A smaller step leaves the stored position alone, so slow drift adds up against the last
        // one stored: at 0.002 a frame the third frame reaches 0.006 and is written.
        if (!moved(now.position, it->second.position) && !turned(now.facing, it->second.facing)) continue;
        std::snprintf(line, sizeof line, "battle: unit %d at (%.2f, %.2f, %.2f) facing %.1f", c->guid, now.position.x,
                      now.position.y, now.position.z, now.facing);
        EngineLog::instance().info(line);
        it->second = now;
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        EngineLog::instance().info("battle: unit " + std::to_string(it->first) + " removed");
        // erase returns the next element, so the iterator advances here or through the increment
        // above, never both.
        it = shown_.erase(it);
    }
}

void BattleConsole::reportState(int id, const Pose& now, Pose& shown) {
    const std::string unit = "battle: unit " + std::to_string(id);
    if (now.frozen != shown.frozen) {
        EngineLog::instance().info(unit + (now.frozen ? " frozen" : " no longer frozen"));
        shown.frozen = now.frozen;
    }
    if (std::fabs(now.scale - shown.scale) >= 0.005f) {
        char text[40];
        std::snprintf(text, sizeof text, " scale %.2f", now.scale);
        EngineLog::instance().info(unit + text);
        shown.scale = now.scale;
    }
    // The first look at a loaded actor is what it wears of its own.
    if (now.material && shown.material && *now.material != *shown.material)
        EngineLog::instance().info(unit + " material " + (now.material->empty() ? "restored" : *now.material));
    if (now.material) shown.material = now.material;
}

void BattleConsole::reportDamageTexts() {
    DamageTextSystem* texts = GS::DamageText();
    if (!texts) return;
    const RequestLog& log = texts->Requests();
    const auto& lines = log.requests();
    // The log may hold fewer lines than were added since the last look: with 10 seen, 15 added and
    // 3 held, the last 3 are read. The limit also keeps the loop's unsigned start index from going
    // below zero.
    const std::size_t fresh = std::min(log.added() - damageTextsSeen_, lines.size());
    damageTextsSeen_ = log.added();
    for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i) {
        int actor = 0, damage = 0, type = 0;
        // Lines of another form are skipped for good, since the count has already moved past them.
        if (std::sscanf(lines[i].c_str(), "PlayDamageText %d %d %d", &actor, &damage, &type) != 3) continue;
        char line[120];
        std::snprintf(line, sizeof line, "battle: damage text %d type %d on unit %d", damage, type, actor);
        EngineLog::instance().info(line);
    }
}

void BattleConsole::reportEffects() {
    AssetActionSystem* fx = GS::AssetAction();
    if (!fx) return;
    // Forgets views that no longer exist, so the map does not grow with every effect played.
    for (auto it = effectsShown_.begin(); it != effectsShown_.end();)
        it = it->second.expired() ? effectsShown_.erase(it) : std::next(it);
    for (const auto& [id, view] : fx->effectUIList()) {
        // A shared view's later ids are the same effect.
        if (!view || view->m_iEffectId != id) continue;
        auto& seen = effectsShown_[id];
        // A new id starts with an empty weak pointer, which locks to null and therefore never
        // equals the view, so its first sight is reported.
        if (seen.lock() == view) continue;
        seen = view;
        std::string where = view->m_strBoneName;
        // An effect without a bone is placed by its root's position at the moment it is first
        // seen; later movement is not followed.
        if (where.empty()) {
            const Transform* root = view->root();
            const Vector3 p = root ? root->position() : Vector3{};
            char text[80];
            std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
            where = text;
        }
        EngineLog::instance().info("battle: effect " + view->m_strAssetName + " on unit " + std::to_string(view->actorId) +
                                   " at " + where);
    }
}

} // namespace zq::app
