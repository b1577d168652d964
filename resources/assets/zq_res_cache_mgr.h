#pragma once
#include "resources/assets/zq_res_cache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::ZqFw {

// The legacy path's in-memory cache: path -> entry, with reference counts
// for bundles and a dead time after which an unheld entry goes (the expiry
// step, which ZqResMgr runs at each physics step). Main thread only.
class ZqResCacheMgr {
public:
    using ZqResCache = ZqFw::ZqResCache;
    static constexpr float CachedTime = 90.0f;

    ZqResCacheMgr();
    ~ZqResCacheMgr();
    ZqResCacheMgr(const ZqResCacheMgr&) = delete;
    ZqResCacheMgr& operator=(const ZqResCacheMgr&) = delete;

    // The entry, null when there is none; an AB entry gains a hold, any
    // other one a fresh dead time. The type is not used.
    ZqResCache* UseResCache(const std::string& path, std::int32_t type = 0);
    // Nothing when the path has an entry; an AB entry starts held once with
    // a dead time a million seconds away, others unheld for CachedTime.
    void CreateCache(const std::string& path, std::shared_ptr<Asset> obj, ZqResCacheType type,
                     std::shared_ptr<content::AssetBundle> bundle);
    // AB entries only: one hold less; at none, the entry may go after
    // CachedTime (delay) or at once.
    void DestroyCache(const std::string& path, bool delay);
    std::int32_t GetCacheRefCount(const std::string& path) const;
    // The expiry step.
    void Update();

    // Read-only views for the facade's tests.
    const ZqResCache* Find(const std::string& path) const;
    std::size_t Count() const { return dicResCache.size(); }

private:
    static float Now();
    std::vector<std::string> _tempRemove;
    std::map<std::string, std::unique_ptr<ZqResCache>> dicResCache;
};

} // namespace zq::ZqFw
