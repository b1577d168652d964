/*
 * Turns effect requests into placed, playing views and keeps them in a list of id and view pairs
 * until they are stopped or run out. Both creation paths resolve the row's hang point to an
 * anchor, try to join a view already showing the same resource there, and otherwise build, place
 * and play a new one. Registration comes last, so a request that fails on the way leaves no entry
 * behind. Several ids may lead to one view: StopFx counts them off one by one, while the tick
 * drops them together when the view expires.
 */
#include "battle/systems/asset_action_system.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "world/actors/zq_actor_loader.h"
#include "world/fx/zq_fx_info.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace zq {

namespace {

// Compared as plain integers with the row's EffectType. Counting starts at 1, so BuffEffect is 4,
// ConnEffect 6 and DirEffect 7; a new type inserted in the middle would shift those after it.
enum EffectType { AttatEffect = 1, BulletEffect, HitEffect, BuffEffect, CommEffect, ConnEffect, DirEffect };
enum EffectBindType { BindBone = 0, NotBind = 1, OnlyBindPos = 2, NotBind_NotRot = 3, BindBone_Rot = 4 };
enum EffectBoneEndType { CharOffsetPos = 0, CharBoneEnd = 1 };
constexpr int kSceneRespawnPoint = 3;
constexpr int kSearchTries = 7;

BattleUnitRegistry& units() { return BattleUnitRegistry::Instance(); }

// Takes the whole text or nothing. Outer spaces and one leading plus, which from_chars does not
// accept, are stripped first: " +12 " gives 12, while "12a", an empty text and a number beyond int
// give nullopt.
std::optional<int> integerOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<float> floatOf(std::string_view text) {
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    // Trailing spaces are allowed, so "1.5 " gives 1.5, but "1.5x", infinities and NaN are
    // refused.
    std::string s(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (s.empty() || end == s.c_str() || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end) return std::nullopt;
    return v;
}

Vector3 vec(const std::optional<FVector3>& v) { return v ? Vector3{v->X(), v->Y(), v->Z()} : Vector3{}; }

// Goes from the actor to its hero row and on to the model row; null when the actor has no hero id
// or a row is missing.
std::shared_ptr<const ModelCfg> modelOf(int actorId) {
    const int heroId = units().GetCfgId(actorId);
    if (heroId == 0) return nullptr;
    auto hero = ZqCfgMgr::GetConfigById<HeroCfg>(heroId, true);
    return hero ? ZqCfgMgr::GetConfigById<ModelCfg>(hero->Model(), true) : nullptr;
}

// An unknown bone gives an empty path, which SetParent, SetFollowPosition and connect take as the
// actor's root node.
std::string bonePathOf(const ModelCfg& model, const std::string& bone) {
    const std::string* path = model.GetBonePath(bone);
    return path ? *path : std::string();
}

float speedOf(const EffectCfg& cfg, const SceneCharacter* source) {
    return cfg.NeedChangeSpeed() == 1 && source ? source->speed : 1.0f;
}

// The scene-anchor name of point n for a source of this camp and respawn number.
std::string sceneAnchor(int n, const std::string& p, CharacterCampType camp, int respawn) {
    const bool enemy = camp == CharacterCampType::Enemy;
    // The order of the tests matters. Points above 999 keep their text for both camps. Point 3
    // depends on the respawn number: respawn 2 gives "12", or "22" for an enemy. Other points are
    // shifted for an enemy only, so 5 stays "5" or becomes "105".
    if (n > 999) return p;
    if (n == kSceneRespawnPoint) return std::to_string(respawn + (enemy ? 20 : 10));
    return enemy ? std::to_string(n + 100) : p;
}

} // namespace

// Where a row hangs. With kind 0 the name is a bone path of the actor's model and boneOffset comes
// from that model; with another kind the name is a scene anchor and boneOffset stays zero.
struct AssetActionSystem::Anchor {
    int kind = 0;
    std::string point; // the hang point's raw second string
    std::string name;
    Vector3 boneOffset{};
};

AssetActionSystem::AssetActionSystem() : RecordedAgent("AssetActionSystem") {}

AssetActionSystem::~AssetActionSystem() = default;

bool AssetActionSystem::registered(int id) const { return View(id) != nullptr; }

AssetViewAction* AssetActionSystem::View(int id) const {
    for (const auto& [key, view] : effectUIList_)
        if (key == id) return view.get();
    return nullptr;
}

// Does not look for duplicates: both creation methods check registered before they get here,
// directly or through shareExisting.
void AssetActionSystem::registerView(int id, AssetViewActionPtr view) { effectUIList_.emplace_back(id, std::move(view)); }

AssetViewAction* AssetActionSystem::GetSameEffect(const std::string& assetName, const std::string& boneName,
                                                  int actorId) const {
    for (const auto& [id, view] : effectUIList_) {
        if (!view) continue;
        // The flag separates an empty bone path, which means the actor's root, from no anchor at
        // all. Views placed by SetPos or SetPosByDir set no bone name and therefore are not
        // shared.
        if (view->m_hasBoneName && view->m_strAssetName == assetName && view->m_strBoneName == boneName &&
            (actorId == -1 || view->actorId == actorId))
            return view.get();
    }
    return nullptr;
}

// Returns false when the row cannot be anchored, and the caller then builds nothing: fewer than
// two hang strings, a kind or scene point that is not a number, no source character for a scene
// point, or no model for a bone.
bool AssetActionSystem::resolveAnchor(const EffectCfg& cfg, int sourceId, bool searchCamp, Anchor& out) const {
    auto hang = cfg.GetHangPointList();
    if (!hang || hang->size() < 2) return false;
    const auto kind = integerOf((*hang)[0]);
    if (!kind) return false;
    out.kind = *kind;
    out.point = (*hang)[1];
    if (out.kind != 0) {
        const auto n = integerOf(out.point);
        if (!n) return false;
        const SceneCharacter* source = units().GetCharacterUnit(sourceId);
        // Only the camp is needed for these points, so a missing source is replaced by the nearest
        // lower id that exists: for 105 the search tries 104 down to 98. Point 3 is left out
        // because its name also needs the source's own respawn number.
        if (!source && *n != kSceneRespawnPoint && searchCamp) {
            for (int i = 1; i <= kSearchTries && !source; ++i) source = units().GetCharacterUnit(sourceId - i);
        }
        if (!source) return false;
        out.name = sceneAnchor(*n, out.point, source->m_CampType, source->m_respawn);
        return true;
    }
    auto model = modelOf(sourceId);
    if (!model) return false;
    out.name = bonePathOf(*model, out.point);
    out.boneOffset = model->GetBoneOffset(out.point);
    return true;
}

// Joins the request to a running view and returns true when no new one is needed. A bone anchor
// must match the actor as well; a scene anchor is the same place for every actor, so -1 is passed.
bool AssetActionSystem::shareExisting(const EffectCfg& cfg, const Anchor& anchor, int sourceId, int id) {
    if (cfg.ShowCount() != 2) return false;
    AssetViewAction* same = GetSameEffect(cfg.ResName().value_or(""), anchor.name, anchor.kind == 0 ? sourceId : -1);
    if (!same) return false;
    same->listSameId.push_back(id);
    // Each join adds one full lifetime: a view of 2 seconds with 0.5 left goes on for 2.5.
    if (same->m_fLifeTime > 0) same->m_curLifeTime += same->m_fLifeTime;
    for (const auto& [key, view] : effectUIList_)
        if (view.get() == same) {
            // GetSameEffect hands out a raw pointer, so the shared one is taken from the list.
            // Adding an entry may reallocate the vector being walked, which is why the loop must
            // end right after it.
            registerView(id, view);
            break;
        }
    return true;
}

void AssetActionSystem::CreateFx(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight) {
    log_.add(std::string("CreateFx") + " id " + std::to_string(obj.Id) + " cfg " + std::to_string(obj.cfgId) +
             " actor " + std::to_string(data.actorId) + " angle " + RequestLog::number(data.localAngleY) +
             " target " + std::to_string(data.targetId) + " highlight " +
             std::string(highlight ? "true" : "false"));
    if (obj.cfgId >= 11001 && obj.cfgId <= 11999 && !highlight) return;
    if (registered(obj.Id)) return;
    auto cfg = ZqCfgMgr::GetConfigById<EffectCfg>(obj.cfgId, true);
    if (!cfg) return;
    Anchor anchor;
    if (!resolveAnchor(*cfg, data.actorId, true, anchor)) return;
    if (shareExisting(*cfg, anchor, data.actorId, obj.Id)) return;

    SceneCharacter* source = units().GetCharacterUnit(data.actorId);
    const int type = cfg->EffectType(), bind = cfg->BindType();
    const bool scene = anchor.kind != 0;
    // A direction effect goes to SetPosByDir whatever its bind, and a bind other than these three
    // ends in SetPos; both read the source's position. The test stands before Init, so a refused
    // request takes no effect from the pool.
    const bool byPosition = type == DirEffect || !(bind == BindBone || bind == OnlyBindPos || bind == BindBone_Rot);
    // Placing by the character's position needs the character.
    if (byPosition && !source) return;

    auto posRot = cfg->HangPosRot();
    const Vector3 offset = posRot ? vec(posRot->Offset()) : Vector3{};
    const Vector3 rot = posRot ? vec(posRot->Rotation()) : Vector3{};
    auto view = std::make_shared<AssetViewAction>(cfg);
    const std::string resName = cfg->ResName().value_or("");
    view->Init(obj.Id, data.actorId, data.targetId, resName, cfg->DurTime(), kDefaultFade, true,
               speedOf(*cfg, source));

    // The drawn offset replaces the row's fixed one instead of adding to it, and only the
    // placements by position use it. Rows with fewer than three ranges keep the fixed offset.
    Vector3 randomOffset = offset;
    if (type == HitEffect || type == DirEffect) {
        auto ranges = cfg->GetHangPosRandomList();
        if (ranges && ranges->size() >= 3) {
            Random fallback;
            Engine* engine = Engine::tryCurrent();
            // Without a running engine the local generator supplies the numbers.
            Random& rnd = engine ? engine->random() : fallback;
            float v[3];
            for (int i = 0; i < 3; ++i) v[i] = rnd.range((*ranges)[i].Value1(), (*ranges)[i].Value2());
            randomOffset = {v[0], v[1], v[2]};
        }
    }

    // For a scene anchor the bone offset is zero, leaving just the row's offset.
    const Vector3 local = anchor.boneOffset + offset;
    if (type == DirEffect) {
        // The request's angle is added to the row's yaw alone: a row yaw of 30 with an angle of 90
        // gives 120.
        view->SetPosByDir(source->pos3d(), {rot.x, rot.y + data.localAngleY, rot.z}, randomOffset);
    } else if (bind == BindBone) {
        if (scene) view->SetParentByScene(anchor.name, local, rot);
        else view->SetParent(anchor.name, local, rot);
    } else if (bind == OnlyBindPos) {
        if (scene) view->SetParentByScene(anchor.point, local, rot);
        else view->SetFollowPosition(anchor.name, local, rot);
    } else if (bind == BindBone_Rot) {
        // On a scene anchor the request's angle takes the place of the row's yaw, while pitch and
        // roll stay those of the row.
        if (scene) view->SetParentByScene(anchor.name, local, {rot.x, data.localAngleY, rot.z});
        else view->SetParent(anchor.name, local, rot);
    } else {
        float y = rot.y;
        // These types turn with the character: a node yaw of 45 and a row yaw of 30 give 75.
        // NotBind_NotRot keeps the row's yaw, as does a character without a node.
        if (bind == NotBind && (type == AttatEffect || type == HitEffect || type == CommEffect)) {
            Transform* node = source->actorLoader ? source->actorLoader->transParent.get() : nullptr;
            if (node) y = node->localEulerAngles().y + rot.y;
        }
        view->SetPos(source->pos3d() + randomOffset, {rot.x, y, rot.z});
    }
    if (view->fxInfo) view->fxInfo->SetHighlight(highlight);
    // Must be set before Play, which copies the player into the sounds it schedules.
    view->sfxPlayer = sfxPlayer;
    view->Play();
    registerView(obj.Id, view);
}

void AssetActionSystem::CreateBuffEffect(int id, int actorId, int targetId, const std::vector<float>& param,
                                         bool highlight, float angle) {
    log_.add("CreateBuffEffect id " + std::to_string(id) + " actor " + std::to_string(actorId) + " target " +
             std::to_string(targetId) + " param " + RequestLog::describe(&param) + " highlight " +
             std::string(highlight ? "true" : "false") + " angle " + RequestLog::number(angle));
    if (param.empty() || registered(id)) return;
    // The row id arrives as a float and is cut towards zero, so 12034.7 would still mean row
    // 12034.
    const int cfgId = static_cast<int>(std::trunc(param[0]));
    const float dispear = param.size() >= 2 ? param[1] : kDefaultFade;
    auto cfg = ZqCfgMgr::GetConfigById<EffectCfg>(cfgId, true);
    if (!cfg) return;
    Anchor anchor;
    // No neighbouring ids are tried here: a scene anchor needs the actor itself.
    if (!resolveAnchor(*cfg, actorId, false, anchor)) return;
    if (shareExisting(*cfg, anchor, actorId, id)) return;

    SceneCharacter* owner = units().GetCharacterUnit(actorId);
    const int type = cfg->EffectType(), bind = cfg->BindType();
    const bool scene = anchor.kind != 0;
    auto posRot = cfg->HangPosRot();
    const Vector3 offset = posRot ? vec(posRot->Offset()) : Vector3{};
    const Vector3 rot = posRot ? vec(posRot->Rotation()) : Vector3{};
    const float speed = speedOf(*cfg, owner);
    auto view = std::make_shared<AssetViewAction>(cfg);
    const std::string resName = cfg->ResName().value_or("");

    // Init is bypassed because the resource of a connection depends on its length, which connect
    // works out. The fields Init would set are filled by hand, and CreateConnFx fetches the
    // effect.
    if (type == ConnEffect) {
        view->m_iEffectId = id;
        view->actorId = actorId;
        view->targetId = targetId;
        view->m_strAssetName = resName;
        view->m_dispearDur = dispear;
        view->playSpeed = speed;
        view->m_fLifeTime = view->m_curLifeTime = AssetViewAction::kUnlimited / speed;
        if (!connect(*view, *cfg, anchor, actorId, targetId, offset)) {
            // connect can fail after it has already taken effects from the pool. The view was
            // never registered, so they are given back here, without a fade.
            view->Clear();
            return;
        }
    } else {
        // BindBone_Rot counts as a placement by position here, unlike in CreateFx, and so needs
        // the owner too.
        const bool byPosition = type == DirEffect || !(bind == BindBone || bind == OnlyBindPos);
        if (byPosition && !owner) return;
        Transform* node = nullptr;
        const bool turnsWithNode =
            type != DirEffect && bind == NotBind && (type == AttatEffect || type == HitEffect || type == CommEffect);
        if (turnsWithNode) {
            // The owner is not null at this point: NotBind makes byPosition true, and that case
            // has returned above without one.
            node = owner->actorLoader ? owner->actorLoader->transParent.get() : nullptr;
            if (!node) return;
        }
        // The time of -1 stands for an unlimited life, so a buff effect normally ends through
        // StopFx rather than by the row's duration.
        view->Init(id, actorId, targetId, resName, -1, dispear, true, speed);
        const Vector3 local = anchor.boneOffset + offset;
        if (type == DirEffect) {
            view->SetPosByDir(owner->pos3d(), {rot.x, rot.y + angle, rot.z}, offset);
        } else if (bind == BindBone) {
            if (scene) view->SetParentByScene(anchor.name, local, rot);
            else view->SetParent(anchor.name, local, rot);
        } else if (bind == OnlyBindPos) {
            if (scene) view->SetParentByScene(anchor.name, local, rot);
            else view->SetFollowPosition(anchor.name, local, rot);
        } else {
            // The node is set only for the types that turn with the character; the rest keep the
            // row's yaw.
            const float y = node ? node->localEulerAngles().y + rot.y : rot.y;
            view->SetPos(owner->pos3d() + offset, {rot.x, y, rot.z});
        }
    }
    if (view->fxInfo) view->fxInfo->SetHighlight(highlight);
    view->sfxPlayer = sfxPlayer;
    view->Play();
    registerView(id, view);
}

// Stretches an effect from the character startId to endId; false makes the caller drop the view.
// The order is fixed: the target must be set before CreateConnFx measures the distance to it, and
// the effect must exist before it can be placed at the start.
bool AssetActionSystem::connect(AssetViewAction& view, const EffectCfg& cfg, const Anchor& anchor, int endId,
                                int startId, Vector3 offset) {
    // The end: the buff's owner.
    const int endHero = units().GetCfgId(endId);
    // This only logs; whether the connection fails is decided by the nodes looked up below.
    if (endHero == 0) EngineLog::instance().error("targetheroid == 0 " + std::to_string(endHero));
    SceneCharacter* endChar = units().GetCharacterUnit(endId);
    Transform* endRoot = endChar && endChar->actorLoader ? endChar->actorLoader->transRoot.get() : nullptr;
    Transform* end = nullptr;
    if (anchor.kind == 1) {
        const SceneCharacter* start = units().GetCharacterUnit(startId);
        const auto n = integerOf(anchor.point);
        if (!start || !n) return false;
        // The name is worked out again from the start character's camp and respawn number, whereas
        // resolveAnchor used those of the buff's owner. The node is then searched below the end
        // character's root.
        const std::string name = sceneAnchor(*n, anchor.point, start->m_CampType, start->m_respawn);
        end = endRoot ? endRoot->find("Root/BattleCommon/RespawnFX/" + name) : nullptr;
        if (!end) return false;
    } else if (anchor.kind == 0) {
        end = endRoot ? (anchor.name.empty() ? endRoot : endRoot->find(anchor.name)) : nullptr;
        if (!end) return false;
    }
    // For a kind other than 0 and 1 the end is null here, and the distance below is measured to
    // the world origin.
    view.SetConnectTarget(end, anchor.boneOffset);

    // The variant by the distance from the start.
    float d = 0;
    if (SceneCharacter* start = units().GetCharacterUnit(startId)) {
        Transform* startRoot = start->actorLoader ? start->actorLoader->transRoot.get() : nullptr;
        Transform* node = startRoot ? startRoot->find("Root") : nullptr;
        if (!node) return false;
        // The offset is taken in the space of the start's Root node, so it turns with the
        // character. Without a start character the distance stays 0.
        const Vector3 startPoint = node->transformPoint(offset);
        d = Vector3::distance(startPoint, (end ? end->position() : Vector3{}) + view.con_offset);
    }
    std::string suffix;
    float scaleMin = 1, scaleMax = 1;
    if (auto params = cfg.GetFxNameParamList()) {
        // Picks the smallest threshold that reaches the distance, or the last entry when none
        // does. With 5, 10 and 20, a distance of 7 picks 10 and one of 30 picks 20. The list must
        // rise, because the last entry also wins over a larger match that came earlier.
        int best = INT_MAX;
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string& entry = (*params)[i];
            std::vector<std::string> fields;
            std::size_t from = 0;
            for (;;) {
                const std::size_t comma = entry.find(',', from);
                fields.push_back(entry.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            // One malformed entry fails the whole connection, even when an earlier entry already
            // fitted. Fields after the third are ignored.
            if (fields.size() < 3) return false;
            const auto t = integerOf(fields[0]);
            const auto lo = floatOf(fields[1]), hi = floatOf(fields[2]);
            if (!t || !lo || !hi) return false;
            const bool last = i + 1 == params->size();
            if (*t < best && (d <= static_cast<float>(*t) || last)) {
                best = *t;
                suffix = fields[0];
                scaleMin = *lo;
                scaleMax = *hi;
            }
        }
    }
    // The variant is part of the resource name: "beam" with threshold text "10" asks for
    // "beam_10".
    view.CreateConnFx(cfg.ResName().value_or("") + "_" + suffix, scaleMin, scaleMax, cfg.Speed(),
                      cfg.HeadName().value_or(""));

    // The start: the buff's other character.
    if (units().GetCfgId(startId) == 0) EngineLog::instance().error("start char hero id == 0");
    // SetFollowPosition and SetParent find their character through actorId, so it has to change
    // from the buff's owner to the start before either is called.
    view.actorId = startId;
    auto target = cfg.GetTargetPointList();
    const auto endKind = target && !target->empty() ? integerOf((*target)[0]) : std::nullopt;
    if (!endKind) return false;
    // A bone start follows the position of that bone, or of the actor's root when the model is
    // missing. An offset start hangs below the Root node. Another number leaves the effect where
    // CreateConnFx put it.
    if (*endKind == CharBoneEnd) {
        if (target->size() < 2) return false;
        auto model = modelOf(startId);
        view.SetFollowPosition(model ? bonePathOf(*model, (*target)[1]) : std::string(), offset, {});
    } else if (*endKind == CharOffsetPos) {
        view.SetParent("Root", offset, {});
    }
    return true;
}

void AssetActionSystem::StopFx(int id) {
    log_.add("StopFx " + std::to_string(id));
    auto it = std::find_if(effectUIList_.begin(), effectUIList_.end(), [id](const auto& e) { return e.first == id; });
    if (it == effectUIList_.end()) return;
    // Keeps the view alive past the erase, which may drop the last other reference; Dispose calls
    // shared_from_this and needs an owner.
    AssetViewActionPtr view = it->second;
    effectUIList_.erase(it);
    if (!view) return;
    // An id missing from listSameId is the one that built the view. With 7 as the builder and 8
    // and 9 joined, stopping 7 only sets the flag, and the effect goes on until 8 and 9 are
    // stopped as well.
    auto same = std::find(view->listSameId.begin(), view->listSameId.end(), id);
    if (same != view->listSameId.end()) view->listSameId.erase(same);
    else view->MainHasRemove = true;
    if (view->listSameId.empty() && view->MainHasRemove) {
        view->Stop();
        view->Dispose();
    }
}

void AssetActionSystem::Pause() {
    log_.add("Pause");
    for (auto& [id, view] : effectUIList_)
        if (view) view->Pause();
}

void AssetActionSystem::Resume() {
    log_.add("Resume");
    for (auto& [id, view] : effectUIList_)
        if (view) view->Resume();
    for (auto& [id, view] : effectUIList_)
        if (view && view->fxInfo) view->fxInfo->SetHighlight(false);
}

void AssetActionSystem::Dispose() {
    log_.add("Dispose");
    // The list is emptied before the teardown, so a lookup made during it finds no ids.
    auto list = std::move(effectUIList_);
    effectUIList_.clear();
    for (auto& [id, view] : list) {
        if (!view) continue;
        // Clear comes first so that Dispose finds no effect left and starts no fade; it then only
        // marks the view as disposed.
        view->Clear();
        view->Dispose();
    }
}

void AssetActionSystem::OnUpdate(float dt, float) {
    // Cleared at the start of a tick, so the ids that expired in the last one stay readable
    // through listofeffect until now.
    listofeffect_.clear();
    // A view may be stopped or made by the tick's own calls (a sound
    // sequence does not run here, but a disposing view's callbacks could),
    // so the visit walks a copy.
    const auto visit = effectUIList_;
    for (const auto& [id, view] : visit) {
        if (!view || !view->OnUpdate(dt)) continue;
        // An expired view takes its joined ids with it. There is no Stop call as in StopFx, so
        // expiry does not cut off the sounds.
        listofeffect_.push_back(id);
        listofeffect_.insert(listofeffect_.end(), view->listSameId.begin(), view->listSameId.end());
        view->Dispose();
    }
    for (int id : listofeffect_) {
        // A shared id may be listed twice, by its own entry and through listSameId; the second
        // search then finds nothing to erase.
        auto it = std::find_if(effectUIList_.begin(), effectUIList_.end(), [id](const auto& e) { return e.first == id; });
        if (it != effectUIList_.end()) effectUIList_.erase(it);
    }
}

} // namespace zq
