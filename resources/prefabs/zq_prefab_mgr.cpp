/*
 * Turns template names into placed instances and recycles released ones by name. Both load calls
 * prepare a record and meet in DoLoadPrefab, which either reuses the object the record still
 * carries or asks ZqResMgr and finishes in OnPrefabLoadDone. The record is the state they share:
 * its markAsDestroyed flag is how DestroyPrefab tells a load still under way to drop its result.
 * Released poolable records wait in _dicPoolPrefab until they are taken again or FixedUpdate finds
 * them idle too long.
 */
#include "resources/prefabs/zq_prefab_mgr.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"
#include "resources/pools/zq_object_pool.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

namespace {
constexpr std::int32_t kPrefab = static_cast<std::int32_t>(ZqFw::ZqResType::Prefab);
} // namespace

ZqPrefabInfoPtr ZqPrefabMgr::LoadPrefab(const std::string& resName, TextCallback notReady,
                                        InfoCallback success, TextCallback fail, bool forceAsync) {
    auto info = std::make_shared<ZqPrefabInfo>();
    info->resName = resName;
    info->releaseType = ZqPrefabInfo::ReleaseType::Destroy;
    DoLoadPrefab(info, resName, std::move(notReady), std::move(success), std::move(fail), forceAsync);
    return info;
}

ZqPrefabInfoPtr ZqPrefabMgr::LoadPrefabFromPool(const std::string& resName, TextCallback notReady,
                                                InfoCallback success, TextCallback fail, bool forceAsync) {
    ZqPrefabInfoPtr info = GetFreePrefabInfo(resName);
    info->resName = resName;
    info->releaseType = ZqPrefabInfo::ReleaseType::Recovery;
    DoLoadPrefab(info, resName, std::move(notReady), std::move(success), std::move(fail), forceAsync);
    return info;
}

// Looks only at the front record, the one waiting longest, since DestroyPrefab appends at the
// back.
ZqPrefabInfoPtr ZqPrefabMgr::GetFreePrefabInfo(const std::string& resName) {
    auto it = _dicPoolPrefab.find(resName);
    if (it != _dicPoolPrefab.end() && !it->second.empty()) {
        ZqPrefabInfoPtr first = it->second.front();
        if (first && first->hasObject()) {
            // Out of the list before it is handed over, so it can't be given to a second holder or
            // expire while in use.
            it->second.erase(it->second.begin());
            first->markAsDestroyed = false;
            return first;
        }
    }
    ZqPrefabInfoPtr fresh(ZqFw::ZqObjectPool<ZqPrefabInfo>::Get());
    // A flag left set would make OnPrefabLoadDone discard the object this record is about to load.
    fresh->markAsDestroyed = false;
    return fresh;
}

void ZqPrefabMgr::DoLoadPrefab(const ZqPrefabInfoPtr& info, const std::string& resName, TextCallback notReady,
                               InfoCallback success, TextCallback fail, bool forceAsync) {
    // Only a pooled record can have an object here. It skips the asset load, so notReady, fail and
    // forceAsync play no part.
    if (Transform* root = info->transRoot.get()) {
        info->OnLoadDone(root);
        if (success) success(info);
        return;
    }
    ZqResMgr* res = ZqResMgr::Instance();
    if (!res) throw std::logic_error("ZqPrefabMgr: there is no ZqResMgr to load " + resName);
    // The completion holds the record by shared pointer, so the record outlives a caller that
    // drops it during the load.
    res->LoadPrefabAsync(
        kPrefab, resName, notReady,
        [info, resName, success](const std::shared_ptr<GameObject>& obj) {
            OnPrefabLoadDone(obj, info, resName);
            // No object means the load brought nothing or the record was released meanwhile;
            // success stays silent in both cases.
            if (info->hasObject() && success) success(info);
        },
        fail, forceAsync);
}

void ZqPrefabMgr::OnPrefabLoadDone(const std::shared_ptr<GameObject>& obj, const ZqPrefabInfoPtr& info,
                                   const std::string& resName) {
    if (!obj || !info) return;
    if (!info->markAsDestroyed) {
        // The loaded object is the shared template, so each record gets a copy of its own.
        GameObject& copy = instantiate(*obj, nullptr);
        info->OnLoadDone(&copy.transform());
        return;
    }
    // Released while loading: no object is made and the template goes back.
    if (ZqResMgr* res = ZqResMgr::Instance()) res->Unload(kPrefab, resName);
    info->transRoot = nullptr;
}

void ZqPrefabMgr::DestroyPrefab(const ZqPrefabInfoPtr& info, bool forceDestroy) {
    if (!info) return;
    if (!info->hasObject()) {
        // OnPrefabLoadDone reads this mark when the load completes.
        info->markAsDestroyed = true;
        return;
    }
    if (forceDestroy) {
        info->Destroy();
        return;
    }
    switch (info->releaseType) {
    case ZqPrefabInfo::ReleaseType::Recovery: {
        info->Recovery();
        auto& list = _dicPoolPrefab[info->resName];
        // Releasing a record twice must not list it twice, or two later loads would share one
        // object.
        if (std::find(list.begin(), list.end(), info) == list.end()) list.push_back(info);
        break;
    }
    case ZqPrefabInfo::ReleaseType::Destroy:
        info->Destroy();
        break;
    default:
        break;
    }
}

void ZqPrefabMgr::FixedUpdate() {
    ++passes_;
    const double now = Engine::current().time().time();
    for (auto it = _dicPoolPrefab.begin(); it != _dicPoolPrefab.end(); ++it) {
        auto& list = it->second;
        // Walking backwards keeps the indexes still to be visited valid after an erase.
        for (std::size_t i = list.size(); i-- > 0;) {
            ZqPrefabInfoPtr info = list[i];
            // A record idle since second 100 stays at 160 and goes at the first pass after that.
            if (info && now - info->lifeTime > PREFAB_LIFT_TIME) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // Forced, because a plain release would put a Recovery record straight back into
                // the pool.
                DestroyPrefab(info, true);
            }
        }
        if (!list.empty()) continue;
        // The erase invalidates the iterator, so the loop can't go on from it.
        _dicPoolPrefab.erase(it);
        return; // at most one name a pass; the later names wait for the next
    }
}

} // namespace zq
