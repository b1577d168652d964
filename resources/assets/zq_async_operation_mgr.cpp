/*
 * Starts legacy loads and delivers their results on a later frame. A request for a path already
 * pending joins the item in the map; otherwise an engine request is started and stored under its
 * path. Update picks out the finished items, and DoResAsyncDone puts the asset in the cache when
 * asked and calls the waiting callers. Bundle dependencies and scenes bypass the map: they are
 * dealt with at the time of the call. The cache manager is a plain pointer that may be null, in
 * which case loads work without caching.
 */
#include "resources/assets/zq_async_operation_mgr.h"

#include "platform/base/log.h"
#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_request.h"
#include "platform/content/resources.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_res_cache_mgr.h"
#include "resources/assets/zq_res_loader.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"

namespace zq::ZqFw {

ZqAsyncOperationMgr::~ZqAsyncOperationMgr() {
    // Items still pending go back to the pool without their callbacks being called.
    for (auto& [path, item] : allAsyncOperation) ZqAsyncItem::Destroy(std::move(item));
}

std::shared_ptr<AsyncOperation> ZqAsyncOperationMgr::AddResAsync(const std::string& name,
                                                                 const std::string& path, bool useCache,
                                                                 OnResLoadDone callback, Value param) {
    if (auto it = allAsyncOperation.find(path); it != allAsyncOperation.end()) {
        // A caller without a callback adds nothing to the item but still gets the shared operation
        // to wait on.
        if (callback) it->second->AddCallback(std::move(callback), std::move(param), name);
        return it->second->asyncOpt;
    }
    auto request = content::Resources::LoadAsync(path, AssetKind::Any);
    auto item = ZqAsyncItem::Create(path, false, useCache, request);
    // The first caller is entered even with an empty callback; delivery skips empty ones.
    item->AddCallback(std::move(callback), std::move(param), name);
    allAsyncOperation.emplace(path, std::move(item));
    return request;
}

std::shared_ptr<AsyncOperation> ZqAsyncOperationMgr::AddABAsync(std::int32_t type, const std::string& name,
                                                                const std::string& path, bool useCache,
                                                                OnResLoadDone callback, Value param,
                                                                bool isDependency) {
    if (auto it = allAsyncOperation.find(path); it != allAsyncOperation.end()) {
        if (callback) it->second->AddCallback(std::move(callback), std::move(param), name);
        return it->second->asyncOpt;
    }
    std::shared_ptr<content::AssetBundle> bundle;
    // A cache hit on a bundle entry adds a hold, while a miss leads to CreateCache, which starts
    // at one hold. With caching on, two dependency calls for the same path therefore leave a count
    // of 2: the first creates the entry with 1, the second raises it here and its CreateCache
    // changes nothing.
    if (ZqResCacheMgr::ZqResCache* cached = cacheMgr ? cacheMgr->UseResCache(path, type) : nullptr)
        bundle = cached->bundle;
    if (!bundle) bundle = ZqResMgr::OpenLegacyBundle(path);
    if (!bundle) return nullptr;
    // For a dependency null is the normal result, not a failure: opening the bundle and caching it
    // is the whole job.
    if (isDependency) {
        if (useCache && cacheMgr) cacheMgr->CreateCache(path, nullptr, ZqResCacheType::AB, bundle);
        return nullptr;
    }
    if (type == static_cast<std::int32_t>(ZqResType::Scene)) {
        // The bundle is cached before the scene load starts. No item is queued for a scene, so its
        // progress is followed through the returned operation.
        if (useCache && cacheMgr) cacheMgr->CreateCache(path, nullptr, ZqResCacheType::AB, bundle);
        return SceneLoadOperation::Start(name, param.asFlag());
    }
    auto request = ZqResLoader::LoadAssetAsyncFromBundle(type, *bundle, name);
    if (!request) return nullptr;
    // The item shares ownership of the bundle, so the bundle outlives the request even when it is
    // not cached.
    auto item = ZqAsyncItem::Create(path, true, useCache, request, bundle);
    item->AddCallback(std::move(callback), std::move(param), name);
    allAsyncOperation.emplace(path, std::move(item));
    return request;
}

void ZqAsyncOperationMgr::DoResAsyncDone(ZqAsyncItem& item) {
    std::shared_ptr<Asset> asset = item.LoadedAsset();
    if (!asset) return;
    // Caching comes before the callbacks, so a callback that looks the path up in the cache
    // already finds it.
    if (item.useCache && cacheMgr)
        cacheMgr->CreateCache(item.resPath, asset, item.isAB ? ZqResCacheType::AB : ZqResCacheType::Res,
                              item.bundle);
    // Update has taken the item out of the map by now, so a callback that requests this path again
    // cannot grow these lists during the loop.
    for (std::size_t i = 0; i < item.callback.size(); ++i) {
        if (!item.callback[i]) continue;
        // One caller's failure leaves the others their call.
        try {
            item.callback[i](asset, item.param[i], item.listResName[i]);
        } catch (const std::exception& e) {
            EngineLog::instance().error("ZqAsyncOperationMgr: a callback for " + item.resPath +
                                        " failed: " + e.what());
        }
    }
}

void ZqAsyncOperationMgr::Update() {
    if (allAsyncOperation.empty()) return;
    // Finished paths are gathered first because callbacks may add requests to the map. The map is
    // sorted, so items finishing in the same frame are delivered in path order. A new item made by
    // a callback is not in this list and waits for a later Update.
    for (auto& [path, item] : allAsyncOperation)
        if (item->asyncOpt && item->asyncOpt->isDone()) _tempRemove.push_back(path);
    for (const auto& path : _tempRemove) {
        // Taken out first, so that a caller asking for the path again from its
        // callback starts a new request.
        auto node = allAsyncOperation.extract(path);
        if (node.empty()) continue;
        DoResAsyncDone(*node.mapped());
        ZqAsyncItem::Destroy(std::move(node.mapped()));
    }
    _tempRemove.clear();
}

} // namespace zq::ZqFw
