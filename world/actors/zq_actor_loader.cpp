/*
 * Ties one actor record to the instance loaded for it. Parent, layer, sorting order, highlight and
 * default materials can be set before the instance exists: the wish is stored, and OnLoadDone
 * applies it once transRoot is set. OnLoadDone also starts the model's effects and creates
 * sub-actors, which are loaders themselves. Recovery clears the record and either parks the
 * instance or lets go of it. Effects arrive through a callback, so each effect list has an epoch
 * that tells a late arrival whether its list has been released.
 */
#include "world/actors/zq_actor_loader.h"

#include "battle/objects/eng_bt_obj_mgr.h"
#include "config/effect_cfg.h"
#include "config/model_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/extensions/zq_eng_extension.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/level_time.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "world/actors/actor_play_log.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/quality/zq_game_const.h"
#include "world/sound/zq_sound_mgr.h"

#include <algorithm>

namespace zq {

namespace {

constexpr const char* kDynamicBone = "dynamic_bone";
constexpr const char* kPostProcess = "post_process";

} // namespace

// With battle set, "hero" becomes "hero_battle". The name is later given to the root, where the
// behaviour strips "_battle" again to match its materials. A null config gives id 0 and an empty
// base name.
void ZqActorLoader::Init(std::shared_ptr<const ModelCfg> cfg, bool battle) {
    modelCfg = std::move(cfg);
    modelId = modelCfg ? modelCfg->Id() : 0;
    resName = (modelCfg ? modelCfg->ResName().value_or("") : std::string()) + (battle ? "_battle" : "");
    isBattle = battle;
}

void ZqActorLoader::SetParent(Transform* parent, bool forceUpdate, Vector3 offset, Vector3 rot, float scale) {
    transParent = parent;
    _offset = offset;
    _rot = rot;
    _scale = scale;
    DoSetParent(forceUpdate);
}

// A parent that is not found is logged and stored as null. The offsets are still taken over, but
// DoSetParent then leaves the instance where it is.
void ZqActorLoader::SetParentById(std::uint32_t virId, int type, bool forceUpdate, Vector3 offset, Vector3 rot,
                                  float scale) {
    GameObject* parent = EngBTObjMgr::Instance().GetGameObject(virId, type);
    if (!parent)
        EngineLog::instance().warning("ZqActorLoader.SetParentById " + resName + ": no object " +
                                      std::to_string(virId) + " of type " + std::to_string(type));
    SetParent(parent ? &parent->transform() : nullptr, forceUpdate, offset, rot, scale);
}

void ZqActorLoader::RegisterTRootToGameObj(std::uint32_t virId) {
    Transform* root = transRoot.get();
    if (!root) {
        EngineLog::instance().warning("ZqActorLoader.RegisterTRootToGameObj " + resName + ": not loaded");
        return;
    }
    constexpr int kInstanceNode = 2;
    EngBTObjMgr::Instance().RegisterGameObject(root->gameObject(), virId, kInstanceNode);
}

// Runs once per use unless forced, and needs both parent and root; whichever of SetParent and
// OnLoadDone comes second does the work.
void ZqActorLoader::DoSetParent(bool force) {
    Transform* root = transRoot.get();
    Transform* parent = transParent.get();
    if ((_hasDoSetParent && !force) || !parent || !root) return;
    root->setParent(parent, false);
    root->setLocalPosition(_offset);
    root->setLocalEulerAngles(_rot);
    root->setLocalScale({_scale, _scale, _scale});
    _hasDoSetParent = true;
    SetLayer(_layer);
    // The light goes beside the new parent, so this follows the parenting. During loading the
    // behaviour may not be known yet; OnLoadDone makes the call itself for that case.
    if (ZqActorBehaviour* b = actorBehaviour.get()) b->TakeOutLight();
}

// Calls the handler at once when the instance is already there, otherwise OnLoadDone does. The
// loader has to be owned by a shared_ptr, because the handler is given shared_from_this().
void ZqActorLoader::SetCallback(ActorLoadFinishDelegate handler, const Value& param) {
    _actorLoadFinishHander = std::move(handler);
    _callbackParam = param;
    DoCallback();
}

void ZqActorLoader::DoCallback() {
    if (transRoot.get() && _actorLoadFinishHander) _actorLoadFinishHander(shared_from_this(), _callbackParam);
}

void ZqActorLoader::SetLayer(int layer) {
    _layer = layer;
    Transform* root = transRoot.get();
    if (!root) return;
    ZqFw::ZqEngExtension::ChangeLayerRecursively(root, layer);
    // After the whole tree has been changed, the post-process child and its direct children go
    // back to their own layer; deeper ones keep the actor's layer.
    if (Transform* post = root->find(kPostProcess)) {
        const int pp = ZqGameConst::Layer_PostProcess();
        post->gameObject().setLayer(pp);
        for (std::size_t i = 0; i < post->childCount(); ++i) post->getChild(i).gameObject().setLayer(pp);
    }
}

void ZqActorLoader::SetOrderInLayer(int order) {
    sortingOrder = order;
    DoSetOrderInLayer();
}

void ZqActorLoader::DoSetOrderInLayer() {
    Transform* root = transRoot.get();
    if (!root || sortingOrder <= 0) return;
    for (Renderer* r : root->gameObject().getComponentsInChildren<Renderer>(true)) r->sortingOrder = sortingOrder;
    // The order is used up once applied; a value set before loading waits, since the return above
    // leaves it.
    sortingOrder = -1;
    if (_layer > 0) SetLayer(_layer);
}

// Bit 1 says that a state was asked for, bit 2 show, bit 4 hide, bit 8 battle. Showing in battle
// gives 3 + 8 = 11 and hiding 5 + 8 = 13; DoSetHighlight finds bit 1 in both and bit 2 only in 11.
// It reads no other bit.
void ZqActorLoader::SetHighlight(bool show, bool battle) {
    highlightState = (show ? 3 : 5) + (battle ? 8 : 0);
    DoSetHighlight();
}

void ZqActorLoader::DoSetHighlight() {
    if ((highlightState & 1) && actorBehaviour.get()) InitMatParam((highlightState & 2) != 0);
}

void ZqActorLoader::InitMatParam(bool show) {
    ZqActorBehaviour* b = actorBehaviour.get();
    if (!b) return;
    for (auto& r : b->listRenderer)
        if (Renderer* x = r.get()) x->sortingOrder = show ? 10 : 0;
    for (auto& [name, list] : b->listMaterial) {
        (void)name;
        SetMatRQ(list, show);
    }
    // The special copies are not necessarily on a renderer now, but PutLayer keeps their queue
    // when it shows them, so they have to follow the highlight too.
    for (auto& [name, list] : b->dicSpecialMaterial) {
        (void)name;
        SetMatRQ(list, show);
    }
}

void ZqActorLoader::SetMatRQ(const std::vector<std::shared_ptr<Material>>& list, bool show) {
    constexpr int kHighlight = ZqGameConst::HighlightRenderQueue;
    for (auto& m : list) {
        if (!m) continue;
        // A queue of 2000, where that is below the highlight queue, is stored under KeyRQ, raised,
        // and set back to 2000 later. A material already at or above the highlight queue is left
        // alone on the way up. On the way back, one exactly at it without a stored value gets the
        // default queue.
        const int q = m->renderQueue();
        if (show) {
            if (q >= kHighlight) continue;
            // Only a raise keeps the queue it came from, so that the way back finds it.
            if (!m->HasProperty(KeyRQ)) m->SetInt(KeyRQ, q);
            m->setRenderQueue(kHighlight);
        } else if (q == kHighlight) {
            bool kept = m->HasProperty(KeyRQ) || m->floats.count(KeyRQ);
            m->setRenderQueue(kept ? m->GetInt(KeyRQ) : Shader::kDefaultRenderQueue);
        }
    }
}

void ZqActorLoader::SetDefaultMat(int matType) {
    defaultMatTypeMask = matType;
    if (ZqActorBehaviour* b = actorBehaviour.get()) {
        b->matTypeMask = matType;
        b->InitDefaultMat();
    }
}

void ZqActorLoader::RefreshDefaultMat(int matType) {
    ZqActorBehaviour* b = actorBehaviour.get();
    if (!b || matType == defaultMatTypeMask) return;
    bool added = false;
    for (auto& [type, name] : ZqActorMgr::dicDefaultMatTypeName()) {
        (void)name;
        // Removal comes before the new mask is written to the behaviour, because RemoveDefaultMat
        // ignores a type whose bit the behaviour no longer has. From 3 to 6, type 1 is removed and
        // type 4 counts as added; SetDefaultMat then walks 2 and 4, and does not add 2 again.
        if ((defaultMatTypeMask & type) && !(matType & type)) b->RemoveDefaultMat(type);
        if ((matType & type) && !(defaultMatTypeMask & type)) added = true;
    }
    defaultMatTypeMask = matType;
    b->matTypeMask = matType;
    if (added) b->SetDefaultMat();
}

void ZqActorLoader::OnLoadDone(Transform* root) {
    if (!root) return;
    root->gameObject().setActive(true);
    transRoot = root;
    holdsInstance_ = true;
    // Has to come before InitMat, which derives the prefix of the special materials from this
    // name.
    root->gameObject().setName(resName);
    animator = root->gameObject().getComponent<Animator>();
    if (Animator* a = animator.get()) {
        a->setEnabled(true);
        a->speed = 1;
    }
    transDynamicBone = root->find(kDynamicBone);
    DoSetParent(false);
    // The handler runs with root and animator ready, but before materials, effects and sub-actors
    // are set up. A highlight or default mask that it sets is still picked up below.
    DoCallback();
    if (auto* b = root->gameObject().getComponent<ZqActorBehaviour>()) {
        actorBehaviour = b;
        // InitMat reads both values, so they are set first. It does its work once per behaviour,
        // so for an instance used before it returns at once.
        b->matTypeMask = defaultMatTypeMask;
        b->isBattle = isBattle;
        b->InitMat();
        b->TakeOutLight();
    }
    // Puts queues and sorting back to normal first, so that a highlight is applied from a known
    // state.
    InitMatParam(false);
    DoSetHighlight();
    // HideActorMesh may have switched meshes off in an earlier use.
    if (ZqActorBehaviour* b = actorBehaviour.get())
        for (auto& r : b->listRenderer)
            if (Renderer* x = r.get()) x->gameObject().setActive(true);
    const std::vector<std::int32_t> fxIds = modelCfg ? (isBattle ? modelCfg->GetBattleModelFxList()
                                                                 : modelCfg->GetModelFxList())
                                                               .value_or(std::vector<std::int32_t>{})
                                                     : std::vector<std::int32_t>{};
    if (!fxIds.empty()) {
        // Released, not only forgotten: an effect of an earlier use would stay on the model.
        ReleaseModelFx();
        if (!_modelFxSequence) _modelFxSequence = NewSequence();
        std::optional<std::vector<float>> delays;
        if (isInCardUI) delays = modelCfg->GetModelFxDelayList();
        CreateEffectList(&fxIds, FxTarget::Model, _modelFxSequence, delays ? &*delays : nullptr, 0);
        _modelFxSequence->Start(false);
    }
    // Comes after the highlight step, which writes 0 or 10 to the renderers, so an order asked for
    // explicitly wins.
    DoSetOrderInLayer();
    CreateSubActor();
}

std::shared_ptr<ZqSequence> ZqActorLoader::NewSequence() {
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    return mgr ? mgr->CreateSequence() : std::make_shared<ZqSequence>();
}

void ZqActorLoader::ReleaseModelFx() {
    // Effects of this list that are still on their way carry the old number, so they are destroyed
    // on arrival instead of joining the cleared list.
    ++modelFxEpoch_;
    ZqFxMgr* fx = ZqFxMgr::TryInstance();
    for (auto& info : listModelFxInfo)
        if (fx) fx->DestroyFx(info, false);
    listModelFxInfo.clear();
}

namespace {

struct HangPlace {
    Vector3 offset;
    Vector3 euler;
    const std::string* bonePath = nullptr;
};

// The effect's own offset is added to the bone's: (0, 1, 0) from the bone and (0, 0.5, 0) from the
// effect give (0, 1.5, 0). The rotation comes from the effect alone and stays zero without one.
// bonePath is borrowed from the model config, not owned.
HangPlace hangPlace(const EffectCfg& row, const ModelCfg* model) {
    HangPlace p;
    const std::optional<std::string> bone = row.GetHangPoint(1);
    if (model) {
        p.bonePath = model->GetBonePath(bone);
        p.offset = model->GetBoneOffset(bone);
    }
    FPosRot posRot;
    FVector3 v;
    if (row.GetHangPosRot(posRot)) {
        if (posRot.GetOffset(v)) p.offset = p.offset + Vector3{v.X(), v.Y(), v.Z()};
        if (posRot.GetRotation(v)) p.euler = {v.X(), v.Y(), v.Z()};
    }
    return p;
}

} // namespace

void ZqActorLoader::CreateEffectList(const std::vector<std::int32_t>* ids, FxTarget target,
                                     const std::shared_ptr<ZqSequence>& sequence,
                                     const std::vector<float>* specialDelays, float extraDelay) {
    if (!ids || ids->empty()) return;
    // Taken once for the list, so a step that fires late still carries the epoch it was planned
    // in.
    const std::uint64_t epoch = EpochOf(target);
    for (std::size_t i = 0; i < ids->size(); ++i) {
        const int id = (*ids)[i];
        auto row = ZqCfgMgr::GetConfigById<EffectCfg>(id);
        if (!row) {
            EngineLog::instance().warning("ZqActorLoader " + resName + ": no effect " + std::to_string(id));
            continue;
        }
        float delay = row->Delay() + extraDelay;
        // A special delay replaces the whole sum: 0.5 from the row and 0.2 extra give 0.7, but a
        // special 1 gives 1. Effects beyond the end of the special list use the sum.
        if (specialDelays && i < specialDelays->size()) delay = (*specialDelays)[i];
        if (sequence && delay > kParkThreshold) {
            // A weak pointer, so a waiting step does not keep the loader alive.
            std::weak_ptr<ZqActorLoader> weak = weak_from_this();
            sequence->Add(delay, ZqSequenceCallback::from([weak, id, target, epoch](const ZqSequenceParams&) {
                              if (auto self = weak.lock()) self->CreateEffect(id, target, epoch);
                          }));
        } else {
            CreateEffect(id, target, epoch);
        }
    }
}

void ZqActorLoader::CreateEffect(int effectId, FxTarget target, std::uint64_t epoch) {
    auto row = ZqCfgMgr::GetConfigById<EffectCfg>(effectId);
    if (!row) return;
    ZqFxMgr* fx = &ZqFxMgr::Instance();
    const HangPlace place = hangPlace(*row, modelCfg.get());
    // Copied, because the effect may arrive after Recovery has dropped modelCfg.
    const std::string bonePath = place.bonePath ? *place.bonePath : std::string();
    std::weak_ptr<ZqActorLoader> weak = weak_from_this();
    fx->CreateFx(row->ResName().value_or(""), row->DurTime(), {},
                 [weak, target, epoch, bonePath, place](const ZqFxInfoPtr& info) {
                     auto self = weak.lock();
                     Transform* root = self ? self->transRoot.get() : nullptr;
                     if (!self || !root || self->EpochOf(target) != epoch) {
                         // Its list was released meanwhile: nobody would ever release it.
                         if (ZqFxMgr* m = ZqFxMgr::TryInstance()) m->DestroyFx(info, false);
                         return;
                     }
                     Transform* parent = bonePath.empty() ? nullptr : root->find(bonePath);
                     // A bone the model does not name (or the instance lacks) hangs it on the root.
                     info->SetParent(parent ? parent : root, place.offset, Quaternion::euler(place.euler), 1);
                     ActorPlayLog::record(self->resName,
                                          "effect " + info->fxName + " on " + (parent ? bonePath : std::string("root")));
                     (target == FxTarget::Model ? self->listModelFxInfo : self->_listAnimFx).push_back(info);
                 });
}

// The effect hangs on the root, moved by the bone offset, not on the bone. It joins neither effect
// list here, so Recovery does not release it and the caller has to look after the returned info.
ZqFxInfoPtr ZqActorLoader::CreateActorEffect(int effectId, ZqFxMgr::TextCallback notReady,
                                             ZqFxMgr::InfoCallback success, ZqFxMgr::TextCallback fail) {
    Transform* root = transRoot.get();
    auto row = ZqCfgMgr::GetConfigById<EffectCfg>(effectId);
    if (!root || !row) {
        EngineLog::instance().warning("ZqActorLoader.CreateActorEffect " + resName + ": " +
                                      (root ? "no effect " + std::to_string(effectId) : std::string("not loaded")));
        return nullptr;
    }
    const HangPlace place = hangPlace(*row, modelCfg.get());
    ZqFxInfoPtr info = ZqFxMgr::Instance().CreateFxFromPool(row->ResName().value_or(""), row->DurTime(),
                                                            std::move(notReady), std::move(success),
                                                            std::move(fail), false);
    if (info) info->SetParent(root, place.offset, Quaternion::euler(place.euler), 1);
    return info;
}

void ZqActorLoader::CreateSubActor() {
    const auto subs = modelCfg ? modelCfg->GetSubModelList() : std::nullopt;
    if (!subs) return;
    // A second call replaces the sub-actors rather than losing the first ones.
    DestroySubActors();
    Transform* root = transRoot.get();
    dicSubActor.emplace();
    for (const FSubModel& sub : *subs) {
        const int id = sub.Model();
        // A model listed twice gets one sub-actor.
        if (dicSubActor->count(id)) continue;
        auto actor = ZqActorMgr::Instance().CreateActor(id, true, false, true);
        // The root stays the parent when the model names no such bone or the instance has none.
        Transform* parent = root;
        if (const std::string* path = modelCfg->GetBonePath(sub.Bone()); path && root)
            if (Transform* bone = root->find(*path)) parent = bone;
        FTrans t;
        if (sub.GetTrans(t)) actor->SetParent(parent, false, {t.X(), t.Y(), t.Z()}, {t.Rx(), t.Ry(), t.Rz()}, t.Scale());
        else actor->SetParent(parent, false, {}, {}, 1);
        ActorPlayLog::record(resName, "sub-actor " + actor->resName + " on " +
                                          (parent && parent != root ? modelCfg->GetBonePath(sub.Bone())->c_str()
                                                                    : "root"));
        dicSubActor->emplace(id, std::move(actor));
    }
}

void ZqActorLoader::DestroySubActors() {
    if (!dicSubActor) return;
    // Taken out of the member first, so that the loop does not depend on dicSubActor while
    // DestroyActor runs.
    auto subs = std::move(*dicSubActor);
    dicSubActor.reset();
    if (ZqActorMgr* mgr = ZqActorMgr::TryInstance())
        for (auto& [id, sub] : subs) {
            (void)id;
            mgr->DestroyActor(sub);
        }
}

// The state is not stored: for a sub-actor that is not loaded yet the call has no effect.
void ZqActorLoader::SetSubObjActive(int subModelId, bool isActive) {
    if (!dicSubActor) return;
    auto it = dicSubActor->find(subModelId);
    if (it == dicSubActor->end() || !it->second) return;
    if (Transform* r = it->second->transRoot.get()) r->gameObject().setActive(isActive);
}

float ZqActorLoader::AnimatorGetFloat(const std::string& name) const {
    const Animator* a = animator.get();
    return a ? a->GetFloat(name) : 0.f;
}

void ZqActorLoader::AnimatorSetFloat(const std::string& name, float value) {
    if (Animator* a = animator.get()) a->SetFloat(name, value);
}

// The root is tested as well, because Recovery clears transRoot on release but leaves
// actorBehaviour set.
ZqActorBehaviour* ZqActorLoader::LoadedBehaviour(const char* operation) const {
    ZqActorBehaviour* b = transRoot.get() ? actorBehaviour.get() : nullptr;
    if (!b) EngineLog::instance().warning(std::string("ZqActorLoader.") + operation + " " + resName + ": not loaded");
    return b;
}

void ZqActorLoader::HideAllMesh(bool hide) {
    if (Transform* root = transRoot.get()) root->gameObject().setActive(!hide);
    else EngineLog::instance().warning("ZqActorLoader.HideAllMesh " + resName + ": not loaded");
}

void ZqActorLoader::HideActorMesh(const std::vector<std::string>& names, bool hide) {
    ZqActorBehaviour* b = actorBehaviour.get();
    if (!b) return;
    for (auto& name : names)
        for (auto& r : b->listRenderer)
            if (Renderer* x = r.get(); x && x->gameObject().name() == name) x->gameObject().setActive(!hide);
}

// Scale parts add up: registering 0.2 and 0.3 raises the wanted scale by 0.5, and giving back the
// first id takes 0.2 off again. Nothing moves until DoScale.
int ZqActorLoader::RegistNewScaleList(float scaleValue) {
    int id = m_scaleId++;
    m_scaleList[id] = scaleValue;
    m_wantToScaleValue += scaleValue;
    return id;
}

void ZqActorLoader::UnregistScaleValue(int id) {
    auto it = m_scaleList.find(id);
    if (it == m_scaleList.end()) return;
    m_wantToScaleValue -= it->second;
    m_scaleList.erase(it);
}

void ZqActorLoader::DoScale(float time) {
    Transform* root = transRoot.get();
    TweenManager* tweens = TweenManager::current();
    if (!root || !tweens) {
        EngineLog::instance().warning("ZqActorLoader.DoScale " + resName + ": not loaded");
        return;
    }
    const float to = std::clamp(m_wantToScaleValue, kSmallestScale, kLargestScale);
    // Marked with its root, so that stopping the actor's tweens finds it.
    tweens->DOScale(*root, {to, to, to}, time)->SetTarget(root);
}

void ZqActorLoader::StopScale() {
    Transform* root = transRoot.get();
    if (!root) {
        EngineLog::instance().warning("ZqActorLoader.StopScale " + resName + ": not loaded");
        return;
    }
    // Goes by target, so other tweens marked with this root are stopped as well.
    if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(root, false);
}

// Sets 1 directly and leaves the registered parts as they are, so a later DoScale goes back to
// their clamped sum.
void ZqActorLoader::RecoveryScale() {
    if (Transform* root = transRoot.get()) root->setLocalScale({1, 1, 1});
    else EngineLog::instance().warning("ZqActorLoader.RecoveryScale " + resName + ": not loaded");
}

// Readies the record for another use. With a root and a recoveryTime above kParkThreshold, the
// instance is switched off under the pool's transform and transRoot stays set; otherwise only the
// reference is dropped, and destroying the object is not done here.
void ZqActorLoader::Recovery(float recoveryTime) {
    transParent.reset();
    _hasDoSetParent = false;
    _layer = 0;
    markAsDestroyed = false;
    modelCfg.reset();
    animator.reset();
    isInCardUI = false;
    _actorLoadFinishHander = nullptr;
    _callbackParam = Value();
    sortingOrder = -1;
    if (ZqSoundMgr* sounds = ZqSoundMgr::Instance())
        for (const std::string& name : listCachedSoundName) sounds->StopSfx(name);
    listCachedSoundName.clear();
    Transform* root = transRoot.get();
    if (root) {
        for (const char* child : {"fake_shadow", "vcam"})
            if (Transform* c = root->find(child)) c->gameObject().setActive(false);
        InitMatParam(false);
    }
    // Also without a root (destroyed from outside): pending steps must not
    // fire on the record's next use, and effects still loading see their
    // list released.
    if (_modelFxSequence) _modelFxSequence->Stop();
    _modelFxSequence.reset();
    StopAnimSequence();
    _animSequence.reset();
    ReleaseModelFx();
    if (root)
        if (ZqActorBehaviour* b = actorBehaviour.get()) {
            // The light has to be back under the actor before the root moves to the pool.
            // ClearDefaultMat zeroes the behaviour's mask, and the loader's own mask follows.
            b->ResetLight();
            b->ClearDefaultMat();
            defaultMatTypeMask = 0;
        }
    DestroySubActors();
    lifeTime = static_cast<float>(LevelClock::current().timeSinceLevelLoad());
    if (recoveryTime > kParkThreshold && root) {
        ZqPoolMgr* pools = ZqPoolMgr::TryInstance();
        root->setParent(pools ? pools->transPoolCharacter.get() : nullptr);
        root->gameObject().setActive(false);
    } else {
        transRoot.reset();
        holdsInstance_ = false;
    }
}

// This and the calls below pass through to the behaviour; when nothing is loaded they log a
// warning and do nothing, or return an empty string.
std::string ZqActorLoader::AttachMatToMesh(const std::string& matName, int matcount, const std::string& meshName) {
    ZqActorBehaviour* b = LoadedBehaviour("AttachMatToMesh");
    return b ? b->AttachMatToMesh(matName, matcount, meshName) : std::string();
}

std::string ZqActorLoader::ChangeMaterialByMeshName(const std::string& matName, int matcount,
                                                    const std::string& meshName) {
    ZqActorBehaviour* b = LoadedBehaviour("ChangeMaterialByMeshName");
    return b ? b->ChangeMeshAttMat(matName, matcount, meshName) : std::string();
}

void ZqActorLoader::PlayMeshMatAni(const std::string& matName, const std::vector<std::string>& animationName,
                                   float playSpeed) {
    if (ZqActorBehaviour* b = LoadedBehaviour("PlayMeshMatAni")) b->PlayAnimationAttMesh(matName, animationName, "", playSpeed);
}

void ZqActorLoader::PauseMeshMatAni(const std::string& meshName) {
    if (ZqActorBehaviour* b = LoadedBehaviour("PauseMeshMatAni")) b->SetAnimationAttMeshSpeed(0, meshName);
}

void ZqActorLoader::ResumeMeshMatAni(const std::string& meshName) {
    if (ZqActorBehaviour* b = LoadedBehaviour("ResumeMeshMatAni")) b->SetAnimationAttMeshSpeed(1, meshName);
}

void ZqActorLoader::RecoveryBaseMat() {
    if (ZqActorBehaviour* b = LoadedBehaviour("RecoveryBaseMat")) b->RecoveryBaseMat();
}

void ZqActorLoader::ClearAttachMat() {
    if (ZqActorBehaviour* b = LoadedBehaviour("ClearAttachMat")) b->ClearAttachMat();
}

void ZqActorLoader::InitMatAniItem() {
    if (ZqActorBehaviour* b = LoadedBehaviour("InitMatAniItem")) b->InitMeshMatList();
}

} // namespace zq
