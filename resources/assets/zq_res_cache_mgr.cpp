/*
 * Keeps loaded assets and bundles by path until they expire. Bundle entries are counted:
 * CreateCache and UseResCache add holds, DestroyCache removes one, and the dead time matters once
 * no hold is left. Other entries are not counted; each use pushes their dead time forward instead.
 * Update compares the dead times with the game time, unloads expired bundles and returns their
 * entries to the pool.
 */
#include "resources/assets/zq_res_cache_mgr.h"

#include "platform/content/asset_bundle.h"
#include "platform/engine/asset.h"
#include "platform/engine/engine.h"
#include "resources/pools/zq_object_pool.h"

namespace zq::ZqFw {

namespace {
constexpr float kHeldFor = 1000000.0f;

void giveBack(std::unique_ptr<ZqResCache> c) {
    // The references are dropped before pooling, so an idle entry does not keep an asset or bundle
    // alive.
    c->obj.reset();
    c->bundle.reset();
    ZqObjectPool<ZqResCache>::Free(std::move(c));
}
} // namespace

ZqResCacheMgr::ZqResCacheMgr() { _tempRemove.reserve(8); }

ZqResCacheMgr::~ZqResCacheMgr() {
    for (auto& [path, c] : dicResCache) giveBack(std::move(c));
}

float ZqResCacheMgr::Now() {
    Engine* e = Engine::tryCurrent();
    // Without an engine the time stands at 0, so an entry due at 90 does not expire.
    return e ? static_cast<float>(e->time().time()) : 0.0f;
}

// The returned pointer is owned by the map and is valid until Update removes the entry, so it
// should not be kept across frames without a hold.
ZqResCacheMgr::ZqResCache* ZqResCacheMgr::UseResCache(const std::string& path, std::int32_t /*type*/) {
    auto it = dicResCache.find(path);
    if (it == dicResCache.end()) return nullptr;
    ZqResCache& c = *it->second;
    if (c.type == ZqResCacheType::AB) ++c.refCount;
    else c.deadTime = Now() + CachedTime;
    return &c;
}

void ZqResCacheMgr::CreateCache(const std::string& path, std::shared_ptr<Asset> obj, ZqResCacheType type,
                                std::shared_ptr<content::AssetBundle> bundle) {
    // An existing entry keeps its asset, bundle, count and dead time; the arguments are dropped.
    if (dicResCache.count(path)) return;
    auto c = ZqObjectPool<ZqResCache>::Get();
    c->obj = std::move(obj);
    c->bundle = std::move(bundle);
    c->type = type;
    const bool ab = type == ZqResCacheType::AB;
    c->refCount = ab ? 1 : 0;
    c->deadTime = Now() + (ab ? kHeldFor : CachedTime);
    dicResCache.emplace(path, std::move(c));
}

void ZqResCacheMgr::DestroyCache(const std::string& path, bool delay) {
    auto it = dicResCache.find(path);
    if (it == dicResCache.end() || it->second->type != ZqResCacheType::AB) return;
    ZqResCache& c = *it->second;
    // Without delay the dead time is the present, and Update tests for strictly later, so the
    // entry goes at the first Update with an advanced clock. Taking a new hold before then saves
    // it.
    if (--c.refCount <= 0) c.deadTime = Now() + (delay ? CachedTime : 0.0f);
}

std::int32_t ZqResCacheMgr::GetCacheRefCount(const std::string& path) const {
    auto it = dicResCache.find(path);
    return it != dicResCache.end() && it->second->type == ZqResCacheType::AB ? it->second->refCount : 0;
}

const ZqResCacheMgr::ZqResCache* ZqResCacheMgr::Find(const std::string& path) const {
    auto it = dicResCache.find(path);
    return it == dicResCache.end() ? nullptr : it->second.get();
}

void ZqResCacheMgr::Update() {
    if (dicResCache.empty()) return;
    const float now = Now();
    for (auto& [path, c] : dicResCache) {
        // A held entry stays however old it is; the count is tested before the time.
        if (c->refCount > 0 || !(now > c->deadTime)) continue;
        switch (c->type) {
        case ZqResCacheType::Atlas:
            c->obj.reset();
            break;
        case ZqResCacheType::AB:
            if (c->bundle) c->bundle->Unload(true);
            // This leaves a null pointer in the map. Erasing here would invalidate the loop's
            // iterator, so the path is noted and erased after the loop, before any lookup can meet
            // the null.
            giveBack(std::move(c));
            _tempRemove.push_back(path);
            break;
        case ZqResCacheType::Res:
            giveBack(std::move(c));
            _tempRemove.push_back(path);
            break;
        }
    }
    for (const auto& path : _tempRemove) dicResCache.erase(path);
    _tempRemove.clear();
}

} // namespace zq::ZqFw
