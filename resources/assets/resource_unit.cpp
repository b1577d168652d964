#include "resources/assets/resource_unit.h"

#include "platform/base/log.h"
#include "platform/engine/object_template.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/pools/zq_object_pool.h"

namespace zq::Core {

std::shared_ptr<ResourceUnit> ResourceUnit::Get(std::int32_t resType, const std::string& resName,
                                                GameObject* delegator) {
    auto u = ZqFw::ZqObjectPool<ResourceUnit>::GetShared([](ResourceUnit& unit) { unit.Recycle(); });
    u->ResType = resType;
    u->ResName = resName;
    u->Delegator = delegator;
    return u;
}

void DisposeQuietly(const char* who, const std::function<void()>& dispose) {
    try {
        dispose();
    } catch (const std::exception& e) {
        EngineLog::instance().warning(std::string(who) + ": " + e.what());
    }
}

// A unit that goes (one made by the scripts, say) gives its template back.
ResourceUnit::~ResourceUnit() {
    *alive_ = false;
    DisposeQuietly("ResourceUnit", [this] { Dispose(); });
}

void ResourceUnit::BeginLoad(std::function<void()> done) {
    LoadDoneCallBack = std::move(done);
    disposed_ = false;
    ++*inFlight_;
    std::string address = ZqResMgr::GetResPathByTypeAndName(ResType, ResName);
    std::weak_ptr<bool> alive = alive_;
    auto inFlight = inFlight_;
    auto success = [this, alive, inFlight, address](const std::shared_ptr<Asset>& a) {
        --*inFlight;
        if (alive.expired() || disposed_) {
            // Arrived after Dispose (or after the unit went): the load's hold goes back now.
            AddressableAssetManager::Release(address);
            return;
        }
        if (holds_) {
            // A second load of the same unit: one hold is enough for it.
            AddressableAssetManager::Release(address);
        }
        holds_ = true;
        OnLoadSuccess(a);
    };
    // A failed load reports nothing to the list; the hold it took (if any) goes back at once,
    // also when the unit was disposed or went meanwhile.
    auto failure = [inFlight](const std::string&) { --*inFlight; };
    ZqResMgr* mgr = ZqResMgr::Instance();
    AddressableAssetManager::LoadReleasingOnFailure(
        address,
        [&](const std::function<void(const std::string&)>& fail) {
            return mgr->LoadAsset(ResType, ResName, {}, success, fail, true);
        },
        failure);
}

void ResourceUnit::OnLoadSuccess(const std::shared_ptr<Asset>& asset) {
    auto tpl = exactAs<ObjectTemplate>(asset);
    Resource = tpl ? tpl->root : nullptr;
    if (!Delegator || !Delegator->activeInHierarchy()) {
        Dispose();
        return;
    }
    if (LoadDoneCallBack) LoadDoneCallBack();
}

void ResourceUnit::Recycle() {
    DisposeQuietly("ResourceUnit", [this] { Dispose(); });
    LoadDoneCallBack = nullptr;
    Delegator = nullptr;
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
}

void ResourceUnit::Dispose() {
    Resource.reset();
    if (holds_) {
        holds_ = false;
        AddressableAssetManager::Release(ZqResMgr::GetResPathByTypeAndName(ResType, ResName));
    }
    disposed_ = true;
}

} // namespace zq::Core
