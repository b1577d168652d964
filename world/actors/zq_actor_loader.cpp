#include "world/actors/zq_actor_loader.h"

#include "battle/objects/eng_bt_obj_mgr.h"
#include "config/model_cfg.h"
#include "core/extensions/zq_eng_extension.h"
#include "core/sequence/zq_sequence.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/level_time.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/quality/zq_game_const.h"

#include <algorithm>

namespace zq {

namespace {

constexpr const char* kDynamicBone = "dynamic_bone";
constexpr const char* kPostProcess = "post_process";

} // namespace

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
    if (ZqActorBehaviour* b = actorBehaviour.get()) b->TakeOutLight();
}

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
    sortingOrder = -1;
    if (_layer > 0) SetLayer(_layer);
}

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
    for (auto& [name, list] : b->dicSpecialMaterial) {
        (void)name;
        SetMatRQ(list, show);
    }
}

void ZqActorLoader::SetMatRQ(const std::vector<std::shared_ptr<Material>>& list, bool show) {
    constexpr int kHighlight = ZqGameConst::HighlightRenderQueue;
    for (auto& m : list) {
        if (!m) continue;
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
    root->gameObject().setName(resName);
    transDynamicBone = root->find(kDynamicBone);
    DoSetParent(false);
    DoCallback();
    if (auto* b = root->gameObject().getComponent<ZqActorBehaviour>()) {
        actorBehaviour = b;
        b->matTypeMask = defaultMatTypeMask;
        b->isBattle = isBattle;
        b->InitMat();
        b->TakeOutLight();
    }
    InitMatParam(false);
    DoSetHighlight();
    if (ZqActorBehaviour* b = actorBehaviour.get())
        for (auto& r : b->listRenderer)
            if (Renderer* x = r.get()) x->gameObject().setActive(true);
    DoSetOrderInLayer();
}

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
    if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(root, false);
}

void ZqActorLoader::RecoveryScale() {
    if (Transform* root = transRoot.get()) root->setLocalScale({1, 1, 1});
    else EngineLog::instance().warning("ZqActorLoader.RecoveryScale " + resName + ": not loaded");
}

void ZqActorLoader::Recovery(float recoveryTime) {
    transParent.reset();
    _hasDoSetParent = false;
    _layer = 0;
    markAsDestroyed = false;
    modelCfg.reset();
    isInCardUI = false;
    _actorLoadFinishHander = nullptr;
    _callbackParam = Value();
    sortingOrder = -1;
    Transform* root = transRoot.get();
    if (root) {
        for (const char* child : {"fake_shadow", "vcam"})
            if (Transform* c = root->find(child)) c->gameObject().setActive(false);
        InitMatParam(false);
        if (ZqActorBehaviour* b = actorBehaviour.get()) {
            b->ResetLight();
            b->ClearDefaultMat();
            defaultMatTypeMask = 0;
        }
    }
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
