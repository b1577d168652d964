#pragma once
#include "platform/content/asset_load_operation.h"
#include "platform/content/assets_load_operation.h"
#include "platform/content/bundle_cache.h"
#include "platform/content/bundle_reader.h"
#include "platform/content/catalog.h"
#include "platform/content/catalog_check_operation.h"
#include "platform/content/content_fetcher.h"
#include "platform/content/download_operation.h"
#include "platform/content/download_size_operation.h"
#include "platform/content/resource_location.h"
#include "platform/base/worker_pool.h"
#include "platform/content/scene_load_handle.h"
#include "platform/render/image_decoder.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq::content {

struct ContentSettings {
    // The packaged content's folder: "catalog.json", "catalog.hash" and the
    // local bundles.
    std::string packagedFolder;
    // Persistent storage for updated catalogs ("catalogs/") and downloaded
    // bundles ("bundles/").
    std::string cacheFolder;
    ImageCaps imageCaps;
};

// The addressable-content system (docs/CONTENT.md): catalogs, their update
// check, download sizes, downloads into the bundle cache, and asset loads by
// address. One is current at a time (made by the app or a test on the main
// thread); every handle completes on the main thread, in the frame-begin
// phase of a frame or inside a blocking wait.
class ContentSystem {
public:
    explicit ContentSystem(ContentSettings settings);
    ~ContentSystem();
    ContentSystem(const ContentSystem&) = delete;
    ContentSystem& operator=(const ContentSystem&) = delete;

    static ContentSystem* current();

    // Reaches URLs other than local files (the HTTP layer). Local files are
    // always read by the system's own file fetcher.
    void setRemoteFetcher(std::shared_ptr<ContentFetcher> f) { remote_ = std::move(f); }

    // Reads the packaged catalog, or the updated one kept in the cache when
    // it is newer for the same id. Done in the next frame.
    std::shared_ptr<ContentOperation> initialize();
    bool initialized() const { return initialized_; }
    // Adds (or replaces, by id) the catalog at a URL or path.
    std::shared_ptr<ContentOperation> loadCatalog(const std::string& url);
    std::shared_ptr<CatalogCheckOperation> checkForCatalogUpdates();
    // Fetches and applies the published form of the catalogs (all that differ when empty).
    std::shared_ptr<ContentOperation> updateCatalogs(std::vector<std::string> ids = {});

    // Keys are addresses (a sub-object part allowed) or group labels. Done at
    // once when the system is initialised; else not done until it is.
    std::shared_ptr<DownloadSizeOperation> getDownloadSize(const std::string& key);
    std::shared_ptr<DownloadSizeOperation> getDownloadSize(const std::vector<std::string>& keys);
    std::shared_ptr<DownloadOperation> downloadDependencies(const std::string& key);
    std::shared_ptr<DownloadOperation> downloadDependencies(const std::vector<std::string>& keys);

    std::shared_ptr<AssetLoadOperation> loadAsset(const std::string& address, AssetKind kind);
    // Loads the scene at the address (a "Scene" entry) and builds it in the
    // engine, beside the open scenes (additive) or alone (single). A scene
    // name the engine already builds itself, or one loaded now, fails the load.
    std::shared_ptr<SceneLoadHandle> loadScene(const std::string& address, bool additive = true,
                                               bool activateOnLoad = true, int priority = 100);
    // Unloads a scene loaded through the handle and gives its bundles back;
    // done in the next pass. Failed for a handle that holds no loaded scene.
    std::shared_ptr<ContentOperation> unloadScene(const std::shared_ptr<SceneLoadHandle>& handle);
    // Every address at once; the handle holds what its loads hold until it is released.
    std::shared_ptr<AssetsLoadOperation> loadAssets(std::vector<std::string> addresses, AssetKind kind);
    // Gives a handle back; a load's bundles are dropped from memory with the last one.
    void release(const std::shared_ptr<ContentOperation>& op);

    // The location of an address with its bundles (false when unknown).
    bool locate(const std::string& address, std::vector<ResourceLocation>& out) const;

    // Hook: the id to use for a location (bundles and catalogs), e.g. to point at another CDN.
    std::function<std::string(const ResourceLocation&)> locationTransform;
    // The address the network locations of catalogs from the network must
    // lie under, once the location hook has run (the content address the
    // client chose); empty: any http or https address. Their local locations
    // must lie in the package's folders; anything else is refused with one line.
    std::string contentAddress;
    // Further folders of the package's own content (the copy of its bundles
    // the first run unpacks): with the packaged folder, the only local files
    // a catalog from the network may name.
    std::vector<std::string> packageFolders;
    // Hook: turns fetched catalog text (e.g. compressed) into catalog JSON.
    std::function<std::string(const std::string& url, std::string text)> catalogTextTransform;

    // Drops every registered catalog (and so every locator it gives).
    void removeAllCatalogs() { catalogs_.clear(); }
    // Where an updated catalog of this id is kept, without ".json" or ".hash";
    // initialize() prefers that copy when its text matches its hash.
    std::string cachedCatalogPath(const std::string& id) const;
    const ContentSettings& settings() const { return settings_; }

    BundleCache& bundleCache() { return cache_; }
    const Catalog* catalog(const std::string& id) const;
    // The file or URL the catalog of this id was last read from (the
    // packaged one, the update kept in the cache, a loaded or fetched one);
    // empty when there is no such catalog.
    std::string catalogSource(const std::string& id) const;
    std::size_t loadedBundleCount() const { return bundles_.size(); }
    std::size_t pendingCount() const;

    // One pass of the pending work: fetches polled, handles completed. Run
    // by the engine's frame-begin phase; tests may call it.
    void update();

private:
    struct LoadedCatalog {
        Catalog catalog;
        std::string hash;
        std::string baseFolder;
        // Its text came from the network (or is the kept copy of an update
        // that did): the locations it names are confined.
        bool fromNetwork = false;
        std::string source;
    };
    struct LoadedBundle {
        std::shared_ptr<BundleReader> reader;
        int holds = 0;
    };
    using Step = std::function<bool()>; // true when finished
    struct Pending {
        std::shared_ptr<ContentOperation> op;
        Step step;
        bool running = false;  // its step is on the stack (moved out of the entry)
        bool finished = false; // left for the compaction at the end of the pass
    };

    void schedule(std::shared_ptr<ContentOperation> op, Step step);
    void runOne(std::size_t i);
    // Drops the finished entries in one pass, keeping the others' order.
    void compactPending();
    void driveUntilDone(ContentOperation& op);
    std::shared_ptr<FetchJob> fetch(const std::string& url);
    std::string transform(const ResourceLocation& loc) const;

    const CatalogEntry* findEntry(const std::string& address, const LoadedCatalog** from) const;
    std::vector<std::pair<const LoadedCatalog*, const CatalogBundle*>>
    bundlesForKeys(const std::vector<std::string>& keys, bool& anyUnknown) const;
    std::string bundleUrl(const LoadedCatalog& c, const CatalogBundle& b) const;
    bool bundleAvailable(const LoadedCatalog& c, const CatalogBundle& b) const;
    // Reads a bundle that needs no download (local or cached); null with error.
    std::shared_ptr<BundleReader> openBundle(const LoadedCatalog& c, const CatalogBundle& b,
                                             std::string& error);
    // Safe on any thread: the size and hash of a bundle's bytes against its catalog entry.
    static bool checkBundleBytes(const CatalogBundle& b, std::string_view bytes, std::string& error);
    void addCatalog(Catalog c, std::string hash, std::string baseFolder, bool fromNetwork,
                    std::string source);
    // Whether a location the catalog names (after the hook) may be read; a
    // refusal is logged once per location.
    bool allowedLocation(const LoadedCatalog& c, const std::string& url) const;
    bool readCatalogFile(const std::string& path, std::string& text) const;

    ContentSettings settings_;
    BundleCache cache_;
    std::shared_ptr<ContentFetcher> files_;
    std::shared_ptr<ContentFetcher> remote_;
    std::vector<LoadedCatalog> catalogs_;
    std::map<std::string, LoadedBundle> bundles_; // key: bundle name + "@" + hash
    std::map<const ContentOperation*, std::vector<std::string>> loadBundles_;
    // The single loads a many-address load is made of, given back with it.
    std::map<const ContentOperation*, std::vector<std::shared_ptr<AssetLoadOperation>>> multiLoads_;
    // Entries are only appended while a pass runs (a step or a listener may
    // start, wait for or release operations): finished ones stay until the
    // outermost pass ends, so that a pass's indices stay valid throughout.
    std::vector<Pending> pending_;
    int passes_ = 0;
    bool initialized_ = false;
    std::uint64_t loopSystem_ = 0;
    mutable std::set<std::string> refused_;
    // Downloaded bundles are checked and written here as each transfer
    // completes, while the others go on. Last: its threads end first.
    WorkerPool workers_;
};

} // namespace zq::content
