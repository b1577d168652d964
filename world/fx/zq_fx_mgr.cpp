/*
 * Hands out effect records, loads their templates and reuses released instances. CreateFx starts
 * with a new record, while CreateFxFromPool first looks for a parked one; without an object both
 * go through load, and OnFxLoadDone makes the instance and has the record apply its settings.
 * DestroyFx ends a use by parking the record in _dicPoolFx or by destroying the object and giving
 * the template hold back. A parked record keeps its hold until FixedUpdate finds its lifeTime
 * passed. Those times and now() share the engine clock.
 */
#include "world/fx/zq_fx_mgr.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"
#include "resources/pools/zq_object_pool.h"
#include "resources/prefabs/zq_pool_mgr.h"

#include <algorithm>

namespace zq {

namespace {

constexpr std::int32_t kFx = static_cast<std::int32_t>(ZqFw::ZqResType::FX);

double now() { return Engine::current().time().time(); }

ZqFxInfoPtr newRecord() { return ZqFxInfoPtr(ZqFw::ZqObjectPool<ZqFxInfo>::Get()); }

// The object's name as its template had it.
std::string templateName(const GameObject& obj) {
    std::string n = obj.name();
    const std::string clone = "(Clone)";
    // One suffix is cut: "Fire(Clone)" becomes "Fire". Shorter names skip the comparison, whose
    // start position would wrap.
    if (n.size() >= clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.erase(n.size() - clone.size());
    return n;
}

} // namespace

ZqFxMgr::ZqFxMgr() {
    GameObject* root = GameObject::find("/FxRoot");
    // An existing root is reused; one is created only while an engine is running.
    if (!root && Engine::tryCurrent()) root = &GameObject::create("FxRoot");
    if (root) transAllFxRoot = Ref<Transform>(root->transform());
}

ZqFxInfoPtr ZqFxMgr::CreateFx(const std::string& resName, float autoReleaseDuration, TextCallback notReady,
                              InfoCallback success, TextCallback fail, bool forceAsync) {
    ZqFxInfoPtr info = newRecord();
    info->autoReleaseDuration = autoReleaseDuration;
    info->markAsDestroyed = false;
    info->scale = 1;
    info->active = true;
    // With this type DestroyFx destroys the object instead of parking it, so the record stays out
    // of the pool.
    info->releaseType = ZqFxInfo::kDestroy;
    info->fxName = resName;
    load(info, resName, std::move(notReady), std::move(success), std::move(fail), forceAsync);
    return info;
}

ZqFxInfoPtr ZqFxMgr::GetFreeFxInfo(const std::string& fxName) {
    auto it = _dicPoolFx.find(fxName);
    if (it != _dicPoolFx.end()) {
        auto& list = it->second;
        // Records whose object died elsewhere would make every reuse of the
        // name a new instance: they go, their holds given back.
        while (!list.empty() && (!list.front() || !list.front()->hasObject())) {
            if (list.front()) list.front()->releaseTemplate();
            list.erase(list.begin());
        }
        if (!list.empty()) {
            // Records are added at the back and taken from the front, so the one parked longest
            // goes first. Leaving the list also keeps the sweep from expiring an effect in use.
            ZqFxInfoPtr first = list.front();
            list.erase(list.begin());
            first->markAsDestroyed = false;
            return first;
        }
    }
    ZqFxInfoPtr fresh = newRecord();
    fresh->markAsDestroyed = false;
    return fresh;
}

ZqFxInfoPtr ZqFxMgr::CreateFxFromPool(const std::string& resName, float autoReleaseDuration, TextCallback notReady,
                                      InfoCallback success, TextCallback fail, bool forceAsync) {
    ZqFxInfoPtr info = GetFreeFxInfo(resName);
    info->autoReleaseDuration = autoReleaseDuration;
    info->scale = 1;
    info->active = true;
    info->releaseType = ZqFxInfo::kRecovery;
    info->fxName = resName;
    info->markAsDestroyed = false;
    // A live root means a parked instance was found. Nothing is loaded then, and success runs
    // before the caller has the returned record.
    if (Transform* root = info->transRoot.get()) {
        report(FxPoolMove::Kind::TakenParked, resName);
        info->OnLoadDone(root);
        if (success) success(info);
        return info;
    }
    report(FxPoolMove::Kind::TakenNew, resName);
    load(info, resName, std::move(notReady), std::move(success), std::move(fail), forceAsync);
    return info;
}

void ZqFxMgr::load(const ZqFxInfoPtr& info, const std::string& resName, TextCallback notReady,
                   InfoCallback success, TextCallback fail, bool forceAsync) {
    // Set before anything can fail, so that DestroyFx can tell a record still waiting for its
    // object from one already dropped.
    info->loading = true;
    ZqResMgr* resPtr = ZqResMgr::Instance();
    if (!resPtr) {
        // Nothing can load it: the record stays loading, and the caller hears it is not ready.
        if (notReady) notReady(resName);
        return;
    }
    ZqResMgr& res = *resPtr;
    const std::string address = ZqResMgr::GetResPathByTypeAndName(kFx, resName);
    // The outer lambda captures by reference and relies on being run before load returns. The
    // inner one copies what it needs, as it may run later, and its copy of info keeps the record
    // alive until then.
    AddressableAssetManager::LoadReleasingOnFailure(
        address,
        [&](const AddressableAssetManager::TextAction& failStep) {
            return res.LoadAsset(
                kFx, resName, notReady,
                [this, info, resName, success](const std::shared_ptr<Asset>& a) {
                    auto tpl = exactAs<ObjectTemplate>(a);
                    OnFxLoadDone(tpl ? tpl->root : nullptr, info, resName, success);
                },
                failStep, forceAsync);
        },
        fail);
}

void ZqFxMgr::OnFxLoadDone(const std::shared_ptr<GameObject>& obj, const ZqFxInfoPtr& info,
                           const std::string& resName, const InfoCallback& success) {
    if (!obj || !info) return;
    info->loading = false;
    // The hold is noted before the cancel check, so a cancelled load gives it back the same way as
    // any other release.
    info->holdTemplate(resName);
    // DestroyFx was called while the load was under way: no instance is made and success is not
    // called.
    if (info->markAsDestroyed) {
        info->releaseTemplate();
        info->Recovery(0);
        return;
    }
    GameObject& copy = instantiate(*obj, nullptr);
    copy.setName(info->fxName);
    // A callback set through SetCallback runs inside OnLoadDone, and so before success.
    info->OnLoadDone(&copy.transform());
    if (success) success(info);
}

void ZqFxMgr::park(const ZqFxInfoPtr& info) {
    auto& list = _dicPoolFx[info->fxName];
    // A record listed twice could be handed to two callers at once, so a repeated park is ignored.
    if (std::find(list.begin(), list.end(), info) != list.end()) return;
    list.push_back(info);
    report(FxPoolMove::Kind::Parked, info->fxName);
}

void ZqFxMgr::report(FxPoolMove::Kind kind, const std::string& fxName) {
    if (!onPoolMove) return;
    // Looked up with find, because operator[] would add an empty list for an unknown name, and
    // FixedUpdate reports while walking the map.
    auto it = _dicPoolFx.find(fxName);
    onPoolMove(FxPoolMove{kind, fxName, it == _dicPoolFx.end() ? 0 : it->second.size()});
}

// Without an object only the bookkeeping is settled. With one, a Recovery record is parked unless
// forced, and a Destroy record, or any forced one, loses its object and its hold.
void ZqFxMgr::DestroyFx(const ZqFxInfoPtr& info, bool forceDestroy) {
    if (!info) return;
    if (!info->hasObject()) {
        // Destroyed elsewhere after its load: its hold goes back once and it
        // is reset; still loading: the arrival does that; already dropped:
        // nothing is left to do.
        if (info->releaseTemplate()) info->Recovery(0);
        else if (info->loading) info->markAsDestroyed = true;
        return;
    }
    if (!forceDestroy && info->releaseType == ZqFxInfo::kRecovery) {
        // Recovery comes before park, so the record is already reset, inactive and stamped when
        // onPoolMove hears of it. Released at 100 s, it gets a lifeTime of 140.
        info->Recovery(static_cast<float>(now()) + FX_LIFE_TIME);
        park(info);
        return;
    }
    if (!forceDestroy && info->releaseType != ZqFxInfo::kDestroy) return;
    // The object is destroyed first, because Recovery(0) lets go of transRoot.
    if (Transform* root = info->transRoot.get()) destroy(root->gameObject());
    info->releaseTemplate();
    info->Recovery(0);
}

void ZqFxMgr::FixedUpdate() {
    ++passes_;
    const double t = now();
    for (auto it = _dicPoolFx.begin(); it != _dicPoolFx.end(); ++it) {
        auto& list = it->second;
        // Walked from the back, so erasing an entry does not shift those still to be visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            // A copy of the pointer, which keeps the record alive once its entry is erased.
            ZqFxInfoPtr info = list[i];
            if (!info || t > info->lifeTime) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                if (info) report(FxPoolMove::Kind::Expired, it->first);
                // Forced, since these records have release type Recovery and would otherwise be
                // parked again.
                DestroyFx(info, true);
            }
        }
        // A list can also be empty because GetFreeFxInfo took its last record; it is removed here
        // too.
        if (!list.empty()) continue;
        _dicPoolFx.erase(it);
        return; // one emptied list a pass: the map must not change while walked
    }
}

void ZqFxMgr::PreLoadFx(const std::vector<std::string>& names, std::function<void()> onFinished,
                        bool doInstantiate) {
    if (names.empty()) return;
    // The count is shared because the load callbacks may run after this function has returned.
    // Each name counts down once, whether already parked, loaded, failed or without a manager:
    // three names go 3, 2, 1, 0, and onFinished runs at 0.
    auto remaining = std::make_shared<std::size_t>(names.size());
    auto countDown = [remaining, onFinished] {
        // The count is unsigned, so a surplus call must stop here rather than wrap.
        if (*remaining == 0) return;
        if (--*remaining == 0 && onFinished) onFinished();
    };
    for (const std::string& name : names) {
        if (doInstantiate) {
            auto it = _dicPoolFx.find(name);
            if (it != _dicPoolFx.end() && !it->second.empty()) {
                countDown();
                continue;
            }
        }
        ZqResMgr* resPtr = ZqResMgr::Instance();
        if (!resPtr) {
            EngineLog::instance().warning("ZqFxMgr.PreLoadFx: no ZqResMgr to load " + name);
            countDown();
            continue;
        }
        ZqResMgr& res = *resPtr;
        const std::string address = ZqResMgr::GetResPathByTypeAndName(kFx, name);
        AddressableAssetManager::LoadReleasingOnFailure(
            address,
            [&](const AddressableAssetManager::TextAction& failStep) {
                return res.LoadAsset(
                    kFx, name, {},
                    [this, name, doInstantiate, countDown](const std::shared_ptr<Asset>& a) {
                        auto tpl = exactAs<ObjectTemplate>(a);
                        if (doInstantiate && tpl && tpl->root) {
                            GameObject& copy = instantiate(*tpl->root, nullptr);
                            const std::string parked = templateName(copy);
                            copy.setName(parked);
                            copy.transform().setParent(ZqPoolMgr::Instance().transPoolFx.get(), true);
                            copy.setActive(false);
                            ZqFxInfoPtr info = newRecord();
                            // No timed release (-1) and type Recovery, so a use that ends goes
                            // back to the pool.
                            info->Init(parked, -1, ZqFxInfo::kRecovery);
                            // The root is set directly, without OnLoadDone: the settings are
                            // applied when CreateFxFromPool takes the record.
                            info->transRoot = Ref<Transform>(copy.transform());
                            // Recovery is not run for a preloaded instance, so its expiry is
                            // stamped here.
                            info->lifeTime = static_cast<float>(now()) + FX_LIFE_TIME;
                            // The hold is the loaded address's, whatever name it is parked under.
                            info->holdTemplate(name);
                            park(info);
                        }
                        countDown();
                    },
                    failStep, true);
            },
            [name, countDown](const std::string& reason) {
                EngineLog::instance().warning("ZqFxMgr.PreLoadFx: " + name + " did not load: " + reason);
                countDown();
            });
    }
}

} // namespace zq
