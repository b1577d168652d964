#pragma once
#include "platform/base/value.h"
#include "platform/engine/routine.h"
#include "resources/assets/zq_res_load_done.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::content {
class AssetBundle;
}

namespace zq::ZqFw {

// One pending legacy load: the engine's operation and, one element per
// waiting caller, three parallel lists of callbacks, parameters and asset
// names. Taken from and given back to ZqObjectPool.
class ZqAsyncItem {
public:
    bool isAB = false; // a bundle request rather than a built-in resource request
    bool useCache = false;
    std::string resPath;
    std::shared_ptr<content::AssetBundle> bundle;
    std::shared_ptr<AsyncOperation> asyncOpt;
    std::vector<OnResLoadDone> callback;
    std::vector<Value> param;
    std::vector<std::string> listResName;

    // A pooled item for this request with empty lists.
    static std::unique_ptr<ZqAsyncItem> Create(std::string resPath, bool isAB, bool useCache,
                                               std::shared_ptr<AsyncOperation> asyncOpt,
                                               std::shared_ptr<content::AssetBundle> bundle = nullptr);
    void AddCallback(OnResLoadDone cb, Value p, std::string name);
    // Empties the lists, drops the operation and the bundle, and gives the
    // item back to the pool.
    static void Destroy(std::unique_ptr<ZqAsyncItem> item);
    // What the request loaded: the bundle request's asset or the resource
    // request's; null while it runs or when it found nothing.
    std::shared_ptr<zq::Asset> LoadedAsset() const;
};

} // namespace zq::ZqFw
