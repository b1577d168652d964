/*
 * Carries one asynchronous load from its request to its delivery, with objects recycled through a
 * pool. Create fills in the request, AddCallback adds a waiting caller, LoadedAsset reads the
 * result once the operation is done, and Destroy strips the item before pooling it. Ownership
 * moves with the unique_ptr at both ends, so an item is either in use or in the pool.
 */
#include "resources/assets/zq_async_item.h"

#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_request.h"
#include "platform/content/resource_request.h"
#include "resources/pools/zq_object_pool.h"

namespace zq::ZqFw {

std::unique_ptr<ZqAsyncItem> ZqAsyncItem::Create(std::string resPath, bool isAB, bool useCache,
                                                 std::shared_ptr<AsyncOperation> asyncOpt,
                                                 std::shared_ptr<content::AssetBundle> bundle) {
    // A pooled item may have served another request, so every field is set here.
    auto item = ZqObjectPool<ZqAsyncItem>::Get();
    item->resPath = std::move(resPath);
    item->isAB = isAB;
    item->useCache = useCache;
    item->asyncOpt = std::move(asyncOpt);
    item->bundle = std::move(bundle);
    item->callback.clear();
    item->param.clear();
    item->listResName.clear();
    return item;
}

void ZqAsyncItem::AddCallback(OnResLoadDone cb, Value p, std::string name) {
    // The three lists grow together: index i in each belongs to the same caller, and delivery
    // relies on it.
    callback.push_back(std::move(cb));
    param.push_back(std::move(p));
    listResName.push_back(std::move(name));
}

void ZqAsyncItem::Destroy(std::unique_ptr<ZqAsyncItem> item) {
    if (!item) return;
    item->callback.clear();
    item->param.clear();
    item->listResName.clear();
    // Dropping these references keeps an idle pooled item from holding an operation or a bundle
    // alive.
    item->asyncOpt.reset();
    item->bundle.reset();
    ZqObjectPool<ZqAsyncItem>::Free(std::move(item));
}

std::shared_ptr<Asset> ZqAsyncItem::LoadedAsset() const {
    if (!asyncOpt || !asyncOpt->isDone()) return nullptr;
    if (isAB) {
        // An operation of another type makes the cast null, which reads as nothing loaded.
        auto r = std::dynamic_pointer_cast<content::AssetBundleRequest>(asyncOpt);
        return r ? r->asset : nullptr;
    }
    auto r = std::dynamic_pointer_cast<content::ResourceRequest>(asyncOpt);
    return r ? r->asset : nullptr;
}

} // namespace zq::ZqFw
