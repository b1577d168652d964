#pragma once
#include "platform/engine/asset.h"
#include "resources/assets/zq_res_cache_type.h"
#include "resources/assets/zq_res_load_done.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq {
class AsyncOperation;
namespace content {
class AssetBundle;
class AssetBundleRequest;
} // namespace content
} // namespace zq

namespace zq::ZqFw {

class ZqAsyncOperationMgr;
class ZqResCacheMgr;

// The legacy path's loader over its cache and its queue: built-in resources
// by path and bundle assets by resource type and name (the bundle
// "<folder>/<name>.ab", its dependencies opened or queued first). Main
// thread only.
class ZqResLoader {
public:
    ZqResLoader(ZqResCacheMgr* cache, ZqAsyncOperationMgr* queue) : cacheMgr(cache), asyncOptMgr(queue) {}

    // The bundle file of a type's asset; throws KeyNotFoundError for a type
    // without a bundle folder.
    static std::string BundlePath(std::int32_t type, const std::string& name);

    std::shared_ptr<Asset> LoadResSync(const std::string& path, bool useCache,
                                       AssetKind kind = AssetKind::Any);
    std::shared_ptr<Asset> LoadABSync(std::int32_t type, const std::string& name,
                                      const std::vector<std::string>& dependencies, bool useCache,
                                      ZqResCacheType cacheType);
    // Null when the callback ran at once (a cached object) or nothing was started.
    std::shared_ptr<AsyncOperation> LoadResAsync(const std::string& name, const std::string& path,
                                                 bool useCache, OnResLoadDone callback, Value param);
    std::shared_ptr<AsyncOperation> LoadABAsync(std::int32_t type, const std::string& name,
                                                const std::vector<std::string>& dependencies, bool useCache,
                                                OnResLoadDone callback, Value param);

    // The asset by the names a type's asset has inside a bundle (a texture
    // "<name>.png", then "<name>.jpg"; an atlas "<name>.spriteatlas"; a sound
    // ".mp3", ".wav", ".ogg"; anything else "<name>.prefab"), the first found.
    static std::shared_ptr<Asset> LoadAssetSyncFromBundle(std::int32_t type, content::AssetBundle& bundle,
                                                          const std::string& name);
    // The same names, asynchronously: the first the bundle holds; null when none.
    static std::shared_ptr<content::AssetBundleRequest>
    LoadAssetAsyncFromBundle(std::int32_t type, content::AssetBundle& bundle, const std::string& name);

private:
    ZqResCacheMgr* cacheMgr;
    ZqAsyncOperationMgr* asyncOptMgr;
};

} // namespace zq::ZqFw
