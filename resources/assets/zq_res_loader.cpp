/*
 * Serves older-style loads from the cache where it can, and otherwise reads the resource or bundle
 * on the spot or hands the request to the queue. Both bundle methods derive a path from type and
 * name and use it as the cache key, then deal with the dependencies before the main bundle. Once a
 * bundle is open, the asset is found by trying the file suffixes of its type in order. Results of
 * the direct loads go into the cache when the caller asks for it.
 */
#include "resources/assets/zq_res_loader.h"

#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_request.h"
#include "platform/content/resources.h"
#include "resources/assets/asset_errors.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_async_operation_mgr.h"
#include "resources/assets/zq_frist_pakege_res_find_tool.h"
#include "resources/assets/zq_res_cache_mgr.h"
#include "resources/assets/zq_res_config.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"

namespace zq::ZqFw {

namespace {

struct Candidates {
    AssetKind kind;
    std::vector<const char*> suffixes;
};

// The suffix order is the order of the attempts, so a texture present as both .png and .jpg comes
// back as the .png. Types without a case of their own look for a prefab with no restriction on its
// kind.
Candidates candidatesOf(std::int32_t type) {
    switch (static_cast<ZqResType>(type)) {
    case ZqResType::Texture:
        return {AssetKind::Texture, {".png", ".jpg"}};
    case ZqResType::Atlas:
        return {AssetKind::SpriteAtlas, {".spriteatlas"}};
    case ZqResType::Sound:
        return {AssetKind::AudioClip, {".mp3", ".wav", ".ogg"}};
    default:
        return {AssetKind::Any, {".prefab"}};
    }
}

} // namespace

// Type 1 with the name "main" gives "ui/main.ab". The name is used exactly as passed, so a caller
// that needs lower case converts it first, as LoadSceneAsync does.
std::string ZqResLoader::BundlePath(std::int32_t type, const std::string& name) {
    for (const auto& [t, folder] : ZqResConfig::dicABFolderName())
        if (t == type) return folder + "/" + name + ZqResConfig::AB_SUFFIX;
    throw KeyNotFoundError("no bundle folder for resource type " + std::to_string(type));
}

std::shared_ptr<Asset> ZqResLoader::LoadResSync(const std::string& path, bool useCache, AssetKind kind) {
    ZqFristPakegeResFindTool::SaveABResForLoad(path);
    // An entry without an object does not count as a hit and falls through to a fresh load. A hit
    // is returned without comparing its kind with the one asked for.
    if (ZqResCacheMgr::ZqResCache* c = cacheMgr->UseResCache(path); c && c->obj) return c->obj;
    std::shared_ptr<Asset> res = content::Resources::Load(path, kind);
    // A failed load is not cached, so the next call tries again.
    if (res && useCache) cacheMgr->CreateCache(path, res, ZqResCacheType::Res, nullptr);
    return res;
}

std::shared_ptr<Asset> ZqResLoader::LoadABSync(std::int32_t type, const std::string& name,
                                               const std::vector<std::string>& dependencies, bool useCache,
                                               ZqResCacheType cacheType) {
    const std::string path = BundlePath(type, name);
    ZqResCacheMgr::ZqResCache* entry = cacheMgr->UseResCache(path, type);
    for (const auto& dep : dependencies) {
        const ZqResCacheMgr::ZqResCache* cached = cacheMgr->Find(dep);
        // An entry alone is not enough here: a dependency counts as present when its bundle is
        // open, otherwise it is opened again.
        if (cached && cached->bundle) continue;
        auto bundle = ZqResMgr::OpenLegacyBundle(dep);
        if (bundle && useCache) cacheMgr->CreateCache(dep, nullptr, ZqResCacheType::AB, bundle);
    }
    if (entry && entry->obj) return entry->obj;
    // The bundle is open but its object is absent, for example an atlas whose object has expired.
    // Loading into the same entry lets the next call return at the check above.
    if (entry && entry->bundle) {
        entry->obj = LoadAssetSyncFromBundle(type, *entry->bundle, name);
        return entry->obj;
    }
    auto bundle = ZqResMgr::OpenLegacyBundle(path);
    if (!bundle) return nullptr;
    auto asset = LoadAssetSyncFromBundle(type, *bundle, name);
    // The entry is made even when the asset was not found, since it also keeps the opened bundle
    // for later calls.
    if (useCache) cacheMgr->CreateCache(path, asset, cacheType, bundle);
    return asset;
}

std::shared_ptr<AsyncOperation> ZqResLoader::LoadResAsync(const std::string& name, const std::string& path,
                                                          bool useCache, OnResLoadDone callback,
                                                          Value param) {
    ZqFristPakegeResFindTool::SaveABResForLoad(path);
    // The shortcut needs a callback to deliver to. Without one, the request goes to the queue even
    // when the object is cached.
    if (ZqResCacheMgr::ZqResCache* c = cacheMgr->UseResCache(path); c && c->obj && callback) {
        callback(c->obj, param, name);
        return nullptr;
    }
    return asyncOptMgr->AddResAsync(name, path, useCache, std::move(callback), std::move(param));
}

std::shared_ptr<AsyncOperation> ZqResLoader::LoadABAsync(std::int32_t type, const std::string& name,
                                                         const std::vector<std::string>& dependencies,
                                                         bool useCache, OnResLoadDone callback, Value param) {
    const std::string path = BundlePath(type, name);
    ZqResCacheMgr::ZqResCache* entry = cacheMgr->UseResCache(path, type);
    // Dependencies are queued ahead of the main bundle, with their file name serving as both name
    // and path. Unlike in LoadABSync, an existing entry is enough to skip one.
    for (const auto& dep : dependencies)
        if (!cacheMgr->Find(dep)) asyncOptMgr->AddABAsync(type, dep, dep, useCache, nullptr, Value(), true);
    if (!entry || !entry->bundle)
        return asyncOptMgr->AddABAsync(type, name, path, useCache, std::move(callback), std::move(param),
                                       false);
    // A scene is not taken out of its bundle as an asset: with the bundle open, it is started by
    // name, and param carries the add flag.
    if (type == static_cast<std::int32_t>(ZqResType::Scene)) {
        return SceneLoadOperation::Start(name, param.asFlag());
    }
    // The asset is read at once from the open bundle, and the callback gets null if no suffix
    // matched.
    if (callback) callback(LoadAssetSyncFromBundle(type, *entry->bundle, name), param, name);
    return nullptr;
}

std::shared_ptr<Asset> ZqResLoader::LoadAssetSyncFromBundle(std::int32_t type, content::AssetBundle& bundle,
                                                            const std::string& name) {
    const Candidates c = candidatesOf(type);
    for (const char* suffix : c.suffixes)
        if (auto a = bundle.LoadAsset(name + suffix, c.kind)) return a;
    return nullptr;
}

std::shared_ptr<content::AssetBundleRequest>
ZqResLoader::LoadAssetAsyncFromBundle(std::int32_t type, content::AssetBundle& bundle,
                                      const std::string& name) {
    const Candidates c = candidatesOf(type);
    for (const char* suffix : c.suffixes)
        if (auto r = bundle.LoadAssetAsync(name + suffix, c.kind)) return r;
    return nullptr;
}

} // namespace zq::ZqFw
