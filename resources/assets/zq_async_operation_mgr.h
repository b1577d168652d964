#pragma once
#include "resources/assets/zq_async_item.h"
#include "resources/assets/zq_res_load_done.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::ZqFw {

class ZqResCacheMgr;

// The legacy path's queue of pending asynchronous loads, one item per path:
// later callers of a pending path join its item. Its per-frame step (run by
// ZqResMgr) hands finished loads to their callers, in call order, and caches
// them when asked. Main thread only.
class ZqAsyncOperationMgr {
public:
    using ZqAsyncItem = ZqFw::ZqAsyncItem;

    ZqAsyncOperationMgr() = default;
    explicit ZqAsyncOperationMgr(ZqResCacheMgr* cache) : cacheMgr(cache) {}
    ~ZqAsyncOperationMgr();
    ZqAsyncOperationMgr(const ZqAsyncOperationMgr&) = delete;
    ZqAsyncOperationMgr& operator=(const ZqAsyncOperationMgr&) = delete;

    bool isAsyncLoading(const std::string& path) const { return allAsyncOperation.count(path) > 0; }
    // A built-in resource: one engine request per path; the operation.
    std::shared_ptr<AsyncOperation> AddResAsync(const std::string& name, const std::string& path,
                                                bool useCache, OnResLoadDone callback, Value param);
    // An asset of a bundle (or, for type Scene, the scene it holds; for a
    // dependency only the bundle, entered in the cache, and no operation).
    // Null when there is no bundle or the bundle has no such asset.
    std::shared_ptr<AsyncOperation> AddABAsync(std::int32_t type, const std::string& name,
                                               const std::string& path, bool useCache, OnResLoadDone callback,
                                               Value param, bool isDependency);
    // Caches the item's asset when asked and calls its callers; nothing when
    // the request found no asset.
    void DoResAsyncDone(ZqAsyncItem& item);
    // The per-frame step.
    void Update();

    std::size_t PendingCount() const { return allAsyncOperation.size(); }

private:
    ZqResCacheMgr* cacheMgr = nullptr;
    std::vector<std::string> _tempRemove;
    std::map<std::string, std::unique_ptr<ZqAsyncItem>> allAsyncOperation;
};

} // namespace zq::ZqFw
