/*
 * Turns a model id into a loader record, gives the record a character object and recycles both.
 * Create takes a parked record or a new one, initialises it, then either reuses its live root or
 * requests the template, whose callback instantiates the object. DestroyActor parks a record that
 * has a live root in _dicPoolActor, from which GetFreeActorLoader takes it again or FixedUpdate
 * finally destroys it. An actor destroyed in mid-load is only marked; the load callbacks look at
 * that mark and finish the job.
 */
#include "world/actors/zq_actor_mgr.h"

#include "config/model_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/level_time.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"

#include <algorithm>

namespace zq {

namespace {

// One registry for the run; resetSingletons forgets it.
struct DefaultMatTypes : ZqSingleton<DefaultMatTypes> {
    std::map<int, std::string> names;
};

// False for a record whose load has not finished and for one whose object was destroyed from
// outside; neither can stand in for a fresh load.
bool hasLiveRoot(const ZqActorLoader& l) { return l.transRoot.get() != nullptr; }

} // namespace

const std::map<int, std::string>& ZqActorMgr::dicDefaultMatTypeName() { return DefaultMatTypes::Instance().names; }

void ZqActorMgr::RegisterDefaultMatType(int type, const std::string& name) {
    DefaultMatTypes::Instance().names.emplace(type, name);
}

void ZqActorMgr::InitDynamicBoneSetting(const std::vector<std::string>& names) {
    listDynamicBoneAnim.insert(listDynamicBoneAnim.end(), names.begin(), names.end());
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::CreateActor(int modelId, bool forceAsync, bool isInCardUI,
                                                       bool usePostprocess) {
    return Create(modelId, forceAsync, Variant::Ordinary, isInCardUI, usePostprocess);
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::CreateBattleActor(int modelId, bool forceAsync) {
    return Create(modelId, forceAsync, Variant::Battle, false, false);
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::CreateActorWeapon(int modelId, bool forceAsync) {
    return Create(modelId, forceAsync, Variant::Weapon, false, false);
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::Create(int modelId, bool forceAsync, Variant variant, bool isInCardUI,
                                                  bool usePostprocess) {
    auto row = ZqCfgMgr::GetConfigById<ModelCfg>(modelId);
    if (!row) {
        // A record that never loads: the caller's operations are stored and go nowhere.
        EngineLog::instance().error("ZqActorMgr: no model " + std::to_string(modelId) + " in the model table");
        auto l = std::make_shared<ZqActorLoader>();
        l->modelId = modelId;
        return l;
    }
    const bool battle = variant == Variant::Battle;
    // The battle model is a resource of its own: a row named "hero" gives "hero_battle". The pool
    // is searched under the suffixed name too, so a battle request is not served from the ordinary
    // model's list.
    const std::string name = row->ResName().value_or("") + (battle ? "_battle" : "");
    auto loader = GetFreeActorLoader(name);
    if (variant == Variant::Ordinary) {
        loader->isInCardUI = isInCardUI;
        loader->usePostprocess = usePostprocess;
    }
    // Must come before DoLoadActor: for a reused record that call runs OnLoadDone at once, and the
    // record has to carry its new row by then.
    loader->Init(row, battle);
    DoLoadActor(loader, name, forceAsync);
    return loader;
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::CreateActorByTool(int modelId, const std::string& resName) {
    auto row = ZqCfgMgr::GetConfigById<ModelCfg>(modelId);
    std::string name = resName;
    // A known id takes its resource name from the table and resName is ignored. An unknown id
    // loads resName, with the row of kToolModelId passed to Init in place of its own.
    if (row) name = row->ResName().value_or("");
    else row = ZqCfgMgr::GetConfigById<ModelCfg>(kToolModelId);
    auto loader = GetFreeActorLoader(name);
    loader->isInCardUI = false;
    loader->Init(row, false);
    // Parked and released under the name it loads, whatever the fallback row says.
    loader->resName = name;
    DoLoadActor(loader, name, false);
    return loader;
}

std::shared_ptr<ZqActorLoader> ZqActorMgr::GetFreeActorLoader(const std::string& name) {
    auto it = _dicPoolActor.find(name);
    // Only the record parked longest under the name is tried. If its root is gone, a new record is
    // made and the list stays as it is.
    if (it != _dicPoolActor.end() && !it->second.empty() && it->second.front() && hasLiveRoot(*it->second.front())) {
        auto l = it->second.front();
        // Taken out of the pool before it is handed over, so that the sweep cannot destroy an
        // actor in use and no second caller receives it.
        it->second.erase(it->second.begin());
        l->markAsDestroyed = false;
        return l;
    }
    auto l = std::make_shared<ZqActorLoader>();
    l->markAsDestroyed = false;
    return l;
}

void ZqActorMgr::DoLoadActor(const std::shared_ptr<ZqActorLoader>& loader, const std::string& resName,
                             bool forceAsync) {
    // A reused record still has its object, so no template is requested and OnLoadDone runs before
    // the caller gets the record back.
    if (Transform* root = loader->transRoot.get()) {
        loader->OnLoadDone(root);
        return;
    }
    ZqResMgr* res = ZqResMgr::Instance();
    if (!res) {
        EngineLog::instance().warning("ZqActorMgr: no resource manager to load " + resName);
        return;
    }
    // Held weakly so that a caller can drop the record in mid-load. A shared pointer would keep it
    // alive until the load ended and then build an object for nobody.
    std::weak_ptr<ZqActorLoader> weak = loader;
    res->LoadPrefabAsync(
        kCharacterType, resName, {},
        [weak, resName](const std::shared_ptr<GameObject>& tpl) {
            auto l = weak.lock();
            ZqActorMgr* self = TryInstance();
            if (!l || !self) {
                // Nobody holds the record (or the manager) any more: the template goes back at once.
                if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kCharacterType, resName);
                return;
            }
            self->OnActorLoadDone(tpl, l, resName);
        },
        [weak, resName](const std::string& why) {
            EngineLog::instance().warning("ZqActorMgr: " + resName + " did not load: " + why);
            // A record still in use is left without a root after a failed load; only one already
            // marked by DestroyActor is recovered here.
            if (auto l = weak.lock(); l && l->markAsDestroyed) l->Recovery(0);
        },
        forceAsync);
}

void ZqActorMgr::OnActorLoadDone(const std::shared_ptr<GameObject>& tpl, const std::shared_ptr<ZqActorLoader>& loader,
                                 const std::string& resName) {
    if (!tpl || !loader) return;
    // DestroyActor ran while the template was loading: the template goes back and no object is
    // made from it.
    if (loader->markAsDestroyed) {
        if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kCharacterType, resName);
        loader->Recovery(0);
        return;
    }
    // The template stays loaded while the object exists. The matching Unload is in FixedUpdate, or
    // in DestroyActor when the object was destroyed from outside.
    GameObject& made = instantiate(*tpl);
    loader->OnLoadDone(&made.transform());
}

void ZqActorMgr::DestroyActor(const std::shared_ptr<ZqActorLoader>& loader) {
    if (!loader) return;
    if (!loader->transRoot.get()) {
        if (loader->holdsInstance()) {
            // Its object was destroyed from outside: the template it held goes back.
            if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kCharacterType, loader->resName);
            loader->Recovery(0);
            return;
        }
        // Still loading (or failed): marked, so the load gives its template back.
        loader->markAsDestroyed = true;
        return;
    }
    // Sequences and tweens are stopped before parking; otherwise they would go on acting on the
    // object after its next user has taken it.
    ClearActorLoaderOnHoldSequence(loader);
    // Recovery gets 1 here, where the object is kept for reuse, and 0 in the places where the
    // record has no object left to keep.
    loader->Recovery(1);
    auto& list = _dicPoolActor[loader->resName];
    // Destroying a parked actor again finds it in the list. A duplicate entry would hand the same
    // object to two callers.
    if (std::find(list.begin(), list.end(), loader) == list.end()) list.push_back(loader);
}

void ZqActorMgr::ClearActorLoaderOnHoldSequence(const std::shared_ptr<ZqActorLoader>& loader) {
    if (!loader) return;
    if (ZqActorBehaviour* b = loader->actorBehaviour.get()) b->RecoveryBaseMat();
    for (auto& s : loader->destroyToClearSequence)
        if (s) s->Stop();
    loader->destroyToClearSequence.clear();
    if (Transform* root = loader->transRoot.get()) {
        // Tweens go before the position is reset, since one still running could move the root away
        // again.
        if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(root, false);
        root->setLocalPosition({0, 0, 0});
    }
}

void ZqActorMgr::RegistSequenceGoingToDestroy(const std::shared_ptr<ZqActorLoader>& loader, float delay,
                                              ZqSequenceCallback callback, ZqSequenceParams parameters) {
    if (!loader) return;
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    std::shared_ptr<ZqSequence> seq = mgr ? mgr->CreateSequence() : std::make_shared<ZqSequence>();
    // Every pending death sequence is kept, so that a destroy stops them all
    // and none fires later on a reused actor.
    loader->destroyToClearSequence.push_back(seq);
    seq->Add(delay, std::move(callback), std::move(parameters));
    seq->Start(false);
}

void ZqActorMgr::ClearActorPool() {
    for (auto& [name, list] : _dicPoolActor) {
        (void)name;
        // Nothing is destroyed here; the records are aged so that the sweep takes them. With
        // lifeTime 100 at time 110 the idle time is 10; after the subtraction lifeTime is 70 and
        // the idle time 40, above the limit of 30.
        for (auto& l : list)
            if (l) l->lifeTime -= ACTOR_LIFT_TIME;
    }
}

void ZqActorMgr::FixedUpdate() {
    IdleExpiryPass::FixedUpdate();
    const double now = LevelClock::current().timeSinceLevelLoad();
    for (auto it = _dicPoolActor.begin(); it != _dicPoolActor.end(); ++it) {
        auto& list = it->second;
        // Runs backwards, so that erasing entry i does not shift the entries still to be visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            // A copy of the pointer, not a reference: it keeps the record alive after the erase
            // below, while its root, name and Recovery are still needed.
            auto l = list[i];
            if (!l || now - l->lifeTime <= ACTOR_LIFT_TIME) continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (Transform* root = l->transRoot.get()) destroy(root->gameObject());
            if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kCharacterType, l->resName);
            l->Recovery(0);
        }
        if (list.empty()) {
            // The erase invalidates the iterator, so the sweep ends here and the names after this
            // one wait for the next call.
            _dicPoolActor.erase(it);
            return;
        }
    }
}

} // namespace zq
