#pragma once
#include "platform/content/bundle_reader.h"
#include "platform/engine/asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {
class Engine;
}

namespace zq::content {

class AssetBundleManifest;
class AssetBundleRequest;

// One file of the older bundle path (docs/CONTENT.md, "Legacy bundles"):
// `offset` filler bytes, then a bundle in our format, read whole when it is
// opened. Assets are decoded on their first load and kept while the bundle
// is open, so two loads of one name give one object. Scene entries (templates
// named "<scene>.unity") can be loaded by name through the engine's scene
// manager while the bundle is open: their children become the scene's roots.
// Main thread only.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // Null when the file cannot be read or holds no bundle past the offset
    // (one warning line for a file that is there but damaged).
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::uint64_t offset = 0);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& path() const { return path_; }
    std::uint64_t offset() const { return offset_; }
    bool Contains(std::string_view name) const;
    // Entry names, scenes left out, in name order.
    std::vector<std::string> GetAllAssetNames() const;
    // Scene names (the entries' names without ".unity").
    std::vector<std::string> GetAllScenePaths() const;

    // The asset of that entry when it is of the kind (Any: whatever it is);
    // null when there is none, it does not decode (a warning) or the bundle
    // has been unloaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind = AssetKind::Any);
    // Null when the bundle holds no entry of that name and kind (so that a
    // caller can try another name); otherwise a request done in the next frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name,
                                                       AssetKind kind = AssetKind::Any);
    // The table in a text entry of that name; null when there is none or it
    // is not a table (a warning).
    std::shared_ptr<AssetBundleManifest> LoadManifest(std::string_view name);

    // Closes the bundle: no further loads, its scenes can no longer be
    // loaded. With unloadAllLoadedObjects the assets it gave out are let go
    // by the bundle as well (holders keep what they hold; the stand-in cannot
    // take it from them) and the call is recorded as such.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }
    bool unloadedWithObjects() const { return unloadedWithObjects_; }
    // Entries decoded so far (each at most once while the bundle is open).
    std::size_t decodeCount() const { return decodes_; }

    static constexpr std::string_view kSceneSuffix = ".unity";

private:
    AssetBundle(std::string path, std::uint64_t offset, std::unique_ptr<BundleReader> reader);
    const BundleReader::Entry* entryOf(std::string_view name, AssetKind kind) const;
    void registerScenes();
    void unregisterScenes();

    std::string path_;
    std::uint64_t offset_ = 0;
    std::unique_ptr<BundleReader> reader_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded_;
    std::vector<std::string> ownScenes_;
    Engine* sceneEngine_ = nullptr;
    bool unloaded_ = false;
    bool unloadedWithObjects_ = false;
    std::size_t decodes_ = 0;
};

} // namespace zq::content
