/*
 * Finds content through catalogs, brings the bundles it lives in onto the device, and turns their
 * entries into assets and scenes. A call that takes time schedules a step, which update() runs
 * once a pass until it returns true. Steps start transfers through fetch(), wait by returning
 * false, and finish their operation with a status. Loading goes from findEntry to bundleAvailable,
 * downloadDependencies, openBundle and the decoder. A load counts holds on its open bundles, and
 * release() gives them back. loadAsset fails before a catalog is in, while updates and downloads
 * wait for it.
 */
#include "platform/content/content_system.h"

#include "platform/content/asset_decoder.h"
#include "platform/content/content_hash.h"
#include "platform/content/file_fetcher.h"
#include "platform/content/scene_asset.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_layout.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/rich_text_sprite_asset.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace zq::content {

namespace fs = std::filesystem;

namespace {
ContentSystem* g_current = nullptr;

// An asset is named by the last part of its address, but a shader keeps the
// name it declares: materials and Shader.Find know it by that name.
void nameByAddress(Asset& asset, const std::string& address) {
    if (asset.kind() == AssetKind::Shader) return;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "ui/coin" and "coin" both give
    // "coin".
    asset.name = address.substr(address.rfind('/') + 1);
}

// Fetched and kept hashes go through this before they are compared, since such a file may end in a
// newline. isspace is undefined for negative char values, hence the casts.
std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string hashUrlOf(const std::string& catalogUrl) {
    // The ending counts only at the very end, where dot + 5 is the length: "main.json" gives
    // "main.hash", but "main.json.gz" gives "main.json.gz.hash".
    auto dot = catalogUrl.rfind(".json");
    if (dot != std::string::npos && dot + 5 == catalogUrl.size()) return catalogUrl.substr(0, dot) + ".hash";
    return catalogUrl + ".hash";
}

// Turns a catalog id into a file name: "main.en" becomes "main_en". The name is cut at 96
// characters, and an empty id gives "_", so the path still names a file.
std::string safeFileName(const std::string& s) {
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    if (out.size() > 96) out.resize(96);
    return out.empty() ? "_" : out;
}

bool writeWhole(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return writeFileWhole(path, bytes);
}

// Inside the folder, after every link and ".." step is resolved.
bool inside(const fs::path& path, const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist. A path that cannot be
    // resolved counts as outside.
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Whole path parts are compared, not characters: with root /a/b, /a/b/c matches and /a/bc does
    // not. The folder itself is not inside either, as q must have a part left over.
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return q != p.end();
}

// Only s is lowered, so the prefix has to be given in lower case.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool isLocal(const std::string& url) {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos;
}
} // namespace

namespace {
// Hashing and writing a batch of bundles spread over a few cores, leaving
// the rest to the frame and the transfers.
std::size_t workerThreads() {
    // hardware_concurrency may return 0, which the lower bound turns into 1. 8 cores give 2
    // threads, and from 16 cores up it stays at 4.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 4, 1, 4);
}
} // namespace

ContentSystem::ContentSystem(ContentSettings settings)
    : settings_(std::move(settings)), cache_(settings_.cacheFolder + "/bundles"),
      files_(std::make_shared<FileFetcher>()), workers_(workerThreads()) {
    g_current = this;
    workers_.post([cache = cache_] { cache.removeLeftovers(); });
    // Without an engine nothing calls update() from a loop; operations then advance through direct
    // update() calls or driveToEnd.
    if (Engine* e = Engine::tryCurrent())
        loopSystem_ = e->playerLoop().addSystem(Phase::FrameBegin, "content", [this] { update(); });
}

ContentSystem::~ContentSystem() {
    if (loopSystem_)
        if (Engine* e = Engine::tryCurrent()) e->playerLoop().removeSystem(loopSystem_);
    // Waiting routines see their handles end rather than wait forever.
    auto pending = std::move(pending_);
    // The list was moved out first, since a listener that calls back into the system must not
    // change the list being walked. Operations that are done already ignore finish().
    for (auto& p : pending) p.op->finish(OperationStatus::Failed, "content system shut down");
    if (g_current == this) g_current = nullptr;
}

ContentSystem* ContentSystem::current() { return g_current; }

void ContentSystem::schedule(std::shared_ptr<ContentOperation> op, Step step) {
    // driveToEnd is stored in the operation itself, so a shared pointer captured there would make
    // the operation keep itself alive.
    std::weak_ptr<ContentOperation> weak = op;
    op->driveToEnd = [this, weak] {
        if (auto o = weak.lock()) driveUntilDone(*o);
    };
    pending_.push_back({std::move(op), std::move(step)});
}

std::size_t ContentSystem::pendingCount() const {
    std::size_t n = 0;
    for (const auto& p : pending_) n += !p.finished;
    return n;
}

// Runs one pass over the pending steps. Transfers are polled first, so a step sees a transfer that
// completed in this poll. Passes can nest: a step may drive another operation to its end, which
// calls update() again.
void ContentSystem::update() {
    files_->poll();
    if (remote_) remote_->poll();
    bool wasInitialised = initialized_;
    // Steps may start further operations; those run from the next pass.
    const std::size_t n = pending_.size();
    // While passes_ is above 0 the list may grow but must not shrink or be reordered, because
    // outer passes hold indexes into it. So the outermost pass does the compacting, and release()
    // merely marks entries meanwhile.
    ++passes_;
    try {
        for (std::size_t i = 0; i < n; ++i) runOne(i);
    } catch (...) {
        // runOne turns a step's std::exception into a failed operation; anything else passes on to
        // the caller. Without restoring the count it would not get back to 0, and the list would
        // stop being compacted.
        --passes_;
        throw;
    }
    if (--passes_ == 0) compactPending();
    // Queries that waited for the catalog are answered in the frame it arrived.
    if (!wasInitialised && initialized_) update();
}

void ContentSystem::runOne(std::size_t i) {
    Pending& p = pending_[i];
    // A running entry turns up here in a nested pass: its step has been moved out and is still on
    // the stack, so it must not be called again.
    if (p.running || p.finished) return;
    // The entry, and with it the operation, stays until the pass ends.
    ContentOperation& op = *p.op;
    if (op.isDone()) {
        p.finished = true;
        return;
    }
    // Out of the entry while it runs: the list may grow (and move) meanwhile.
    Step step = std::move(p.step);
    p.running = true;
    bool finished = false;
    try {
        finished = step();
    } catch (const std::exception& e) {
        op.finish(OperationStatus::Failed, e.what());
        finished = true;
    }
    // Looked up again by index, because the step may have scheduled operations, and a list that
    // grew leaves p dangling.
    Pending& after = pending_[i];
    after.running = false;
    // A step that finished its operation but returned false is through as well; otherwise the step
    // goes back into its entry for the next pass.
    if (finished || op.isDone()) after.finished = true;
    else after.step = std::move(step);
}

void ContentSystem::compactPending() {
    // What the dropped steps hold (a handle's last holder may be one of them)
    // goes only once the list is whole again, as its going may reach back in.
    std::vector<Pending> dropped;
    // Kept entries move down to position out in their old order, which loadScene and loadAssets
    // rely on. With A done, B, C done, D, the moves are B to 0 and D to 1, then the size becomes
    // 2. The test out++ != i avoids moving an entry onto itself.
    std::size_t out = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.finished || p.op->isDone()) dropped.push_back(std::move(p));
        else if (out++ != i) pending_[out - 1] = std::move(p);
    }
    pending_.resize(out);
}

void ContentSystem::driveUntilDone(ContentOperation& op) {
    // A load may wait on a download, so every pending step runs, not only op's.
    while (!op.isDone()) {
        // Searched anew on each turn, since update() may have moved the list. An operation without
        // an unfinished entry cannot advance, so it is failed to end the loop.
        const Pending* entry = nullptr;
        for (auto& p : pending_)
            if (p.op.get() == &op && !p.finished) entry = &p;
        if (!entry) {
            op.finish(OperationStatus::Failed, "operation is not running");
            break;
        }
        if (entry->running) {
            // Its own step is waiting for it further up the stack.
            op.finish(OperationStatus::Failed, "operation waits for itself");
            break;
        }
        update();
        if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::shared_ptr<FetchJob> ContentSystem::fetch(const std::string& url) {
    if (isLocal(url)) return files_->fetch(url);
    if (remote_ && remote_->handles(url)) return remote_->fetch(url);
    // With no fetcher for the URL the job comes back done with ok false, so callers handle it like
    // a transfer that failed.
    auto job = std::make_shared<FetchJob>();
    job->url = url;
    job->done = true;
    job->error = "no transport for " + url;
    return job;
}

std::string ContentSystem::transform(const ResourceLocation& loc) const {
    if (!locationTransform) return loc.internalId;
    return locationTransform(loc);
}

bool ContentSystem::readCatalogFile(const std::string& path, std::string& text) const {
    // Binary mode keeps the bytes as they are on disk, which the hash and size checks of catalogs
    // and bundles need.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Replaces the catalog with the same id in place, so its rank in findEntry stays, or appends a new
// one that outranks those before it. Entry pointers taken from a replaced catalog must not be used
// afterwards.
void ContentSystem::addCatalog(Catalog c, std::string hash, std::string baseFolder, bool fromNetwork,
                               std::string source) {
    for (auto& lc : catalogs_)
        if (lc.catalog.id == c.id) {
            lc.catalog = std::move(c);
            lc.hash = std::move(hash);
            // updateCatalogs passes an empty folder: the new text came from elsewhere, but its
            // non-remote bundles are still looked for in the folder known before.
            if (!baseFolder.empty()) lc.baseFolder = std::move(baseFolder);
            lc.fromNetwork = fromNetwork;
            lc.source = std::move(source);
            return;
        }
    catalogs_.push_back(
        {std::move(c), std::move(hash), std::move(baseFolder), fromNetwork, std::move(source)});
}

// Decides whether a location named by a catalog may be used. A catalog that did not come from the
// network may name anything; one that did is held to the package folders and to http or https URLs
// under contentAddress, if that is set. Callers pass the result of transform(), so a location
// changed by the hook is checked in its final form.
bool ContentSystem::allowedLocation(const LoadedCatalog& c, const std::string& url) const {
    if (!c.fromNetwork) return true;
    std::string why;
    if (isLocal(url)) {
        const fs::path path = FileFetcher::pathOf(url);
        bool ok = inside(path, settings_.packagedFolder);
        for (auto& f : packageFolders) ok = ok || inside(path, f);
        if (ok) return true;
        why = "a local file outside the package";
    } else if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        if (contentAddress.empty()) return true;
        // The slash makes the prefix end at a path part: with an address ending in /game, /game/a
        // passes and /game2/a does not. The length test below is needed because substr throws when
        // base is longer than the URL.
        const std::string base = contentAddress.back() == '/' ? contentAddress : contentAddress + "/";
        const std::string rest = url.size() > base.size() ? url.substr(base.size()) : std::string();
        // The four characters are refused because they can make the rest mean something else than
        // the plain path checked here: %2e%2e, for example, decodes to "..".
        if (url.compare(0, base.size(), base) == 0 && isSafeRelativePath(rest) &&
            rest.find_first_of("%?#\\") == std::string::npos)
            return true;
        why = "not under the content address " + contentAddress;
    } else {
        why = "neither a network address nor the package";
    }
    // insert().second is true just for a URL not seen before, so a location asked for in pass
    // after pass is logged once.
    if (refused_.insert(url).second)
        EngineLog::instance().error("ContentSystem: catalog " + c.catalog.id + " from the network names " +
                                    url + ", " + why + ": refused");
    return false;
}

std::string ContentSystem::cachedCatalogPath(const std::string& id) const {
    return settings_.cacheFolder + "/catalogs/" + safeFileName(id);
}

const Catalog* ContentSystem::catalog(const std::string& id) const {
    for (auto& lc : catalogs_)
        if (lc.catalog.id == id) return &lc.catalog;
    return nullptr;
}

std::string ContentSystem::catalogSource(const std::string& id) const {
    for (auto& lc : catalogs_)
        if (lc.catalog.id == id) return lc.source;
    return {};
}

// Puts the packaged catalog in use, or the copy that updateCatalogs kept in the cache if that one
// is intact. The packaged file is read in both cases, as its id names the kept files.
std::shared_ptr<ContentOperation> ContentSystem::initialize() {
    auto op = std::make_shared<ContentOperation>();
    schedule(op, [this, op] {
        std::string text;
        std::string path = settings_.packagedFolder + "/catalog.json";
        if (!readCatalogFile(path, text)) {
            op->finish(OperationStatus::Failed, "no packaged catalog at " + path);
            return true;
        }
        // Hashed before catalogTextTransform, so the hash stands for the bytes as stored and can
        // be compared with the published one.
        std::string hash = contentHash(text);
        if (catalogTextTransform) text = catalogTextTransform(path, std::move(text));
        Catalog packaged = Catalog::parse(text);
        // An update applied in an earlier run is kept in the cache.
        std::string cached = cachedCatalogPath(packaged.id);
        std::string cachedText, cachedHash;
        // A pair written halfway, with new text beside the old hash, fails this test, and the
        // packaged catalog is used.
        if (readCatalogFile(cached + ".json", cachedText) && readCatalogFile(cached + ".hash", cachedHash) &&
            contentHash(cachedText) == trim(cachedHash)) {
            try {
                std::string t =
                    catalogTextTransform ? catalogTextTransform(cached + ".json", cachedText) : cachedText;
                Catalog c = Catalog::parse(t);
                if (c.id == packaged.id) {
                    // The kept copy came from where the package publishes its
                    // catalog: the network, unless that is a local file.
                    const bool fromNetwork =
                        packaged.remoteCatalog.empty() || !isLocal(packaged.remoteCatalog);
                    addCatalog(std::move(c), trim(cachedHash), settings_.packagedFolder, fromNetwork,
                               cached + ".json");
                    initialized_ = true;
                    op->finish(OperationStatus::Succeeded);
                    return true;
                }
            } catch (const CatalogError&) {
                // A damaged cached catalog falls back to the packaged one.
            }
        }
        addCatalog(std::move(packaged), hash, settings_.packagedFolder, false, path);
        initialized_ = true;
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

std::shared_ptr<ContentOperation> ContentSystem::loadCatalog(const std::string& urlIn) {
    auto op = std::make_shared<ContentOperation>();
    std::string url = transform({urlIn, urlIn, "Catalog", false});
    auto job = fetch(url);
    schedule(op, [this, op, job, url] {
        if (!job->done) return false;
        if (!job->ok) {
            op->finish(OperationStatus::Failed, "catalog " + url + ": " + job->error);
            return true;
        }
        std::string hash = contentHash(job->bytes);
        std::string text = catalogTextTransform ? catalogTextTransform(url, job->bytes) : job->bytes;
        Catalog c = Catalog::parse(text);
        // bundleUrl builds on this folder: a catalog at data/v2/main.json gets the base data/v2.
        std::string base;
        if (isLocal(url)) base = fs::path(FileFetcher::pathOf(url)).parent_path().string();
        else base = url.substr(0, url.rfind('/'));
        addCatalog(std::move(c), hash, base, !isLocal(url), url);
        initialized_ = true;
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Compares the published hash of the catalogs that name a remoteCatalog with the hash in use. The
// differing ids are meant for updateCatalogs; nothing is replaced here.
std::shared_ptr<CatalogCheckOperation> ContentSystem::checkForCatalogUpdates() {
    auto op = std::make_shared<CatalogCheckOperation>();
    struct Job {
        std::string id, hash;
        std::shared_ptr<FetchJob> fetch;
    };
    // The step runs many times, so its jobs and the started flag live outside a single run. The
    // transfers start in the first run after initialisation.
    auto jobs = std::make_shared<std::vector<Job>>();
    auto started = std::make_shared<bool>(false);
    schedule(op, [this, op, jobs, started] {
        if (!initialized_) return false;
        if (!*started) {
            *started = true;
            for (auto& lc : catalogs_) {
                if (lc.catalog.remoteCatalog.empty()) continue;
                std::string url = transform({lc.catalog.remoteCatalog, lc.catalog.id, "Catalog", false});
                if (!allowedLocation(lc, url)) {
                    op->finish(OperationStatus::Failed,
                               "catalog " + lc.catalog.id + ": refused location " + url);
                    return true;
                }
                jobs->push_back({lc.catalog.id, lc.hash, fetch(hashUrlOf(url))});
            }
        }
        for (auto& j : *jobs)
            if (!j.fetch->done) return false;
        for (auto& j : *jobs) {
            if (!j.fetch->ok) {
                op->finish(OperationStatus::Failed, "catalog hash " + j.fetch->url + ": " + j.fetch->error);
                return true;
            }
            if (trim(j.fetch->bytes) != j.hash) op->catalogs.push_back(j.id);
        }
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Fetches the text and hash of the named catalogs and puts them in use once the last transfer is
// in. An empty ids stands for the catalogs that have a remoteCatalog; an id without one is passed
// over with no error.
std::shared_ptr<ContentOperation> ContentSystem::updateCatalogs(std::vector<std::string> ids) {
    auto op = std::make_shared<ContentOperation>();
    struct Job {
        std::string id, url;
        std::shared_ptr<FetchJob> hash, text;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    auto started = std::make_shared<bool>(false);
    schedule(op, [this, op, jobs, started, ids] {
        if (!initialized_) return false;
        if (!*started) {
            *started = true;
            for (auto& lc : catalogs_) {
                if (lc.catalog.remoteCatalog.empty()) continue;
                if (!ids.empty() && std::find(ids.begin(), ids.end(), lc.catalog.id) == ids.end()) continue;
                std::string url = transform({lc.catalog.remoteCatalog, lc.catalog.id, "Catalog", false});
                if (!allowedLocation(lc, url)) {
                    op->finish(OperationStatus::Failed,
                               "catalog " + lc.catalog.id + ": refused location " + url);
                    return true;
                }
                jobs->push_back({lc.catalog.id, url, fetch(hashUrlOf(url)), fetch(url)});
            }
        }
        for (auto& j : *jobs)
            if (!j.hash->done || !j.text->done) return false;
        for (auto& j : *jobs) {
            for (auto* f : {j.hash.get(), j.text.get()})
                if (!f->ok) {
                    op->finish(OperationStatus::Failed, "catalog " + f->url + ": " + f->error);
                    return true;
                }
            std::string hash = trim(j.hash->bytes);
            // The text is checked as it was sent, before catalogTextTransform; initialize makes
            // the same check on the kept files.
            if (contentHash(j.text->bytes) != hash) {
                op->finish(OperationStatus::Failed, "catalog " + j.url + " does not match its hash");
                return true;
            }
            std::string text =
                catalogTextTransform ? catalogTextTransform(j.url, j.text->bytes) : j.text->bytes;
            Catalog c = Catalog::parse(text);
            // addCatalog replaces by id, so a text with another id would not take the place of the
            // catalog it was fetched for.
            if (c.id != j.id) {
                op->finish(OperationStatus::Failed, "catalog " + j.url + " has another id");
                return true;
            }
            std::string cached = cachedCatalogPath(j.id);
            // The untransformed bytes are stored, as initialize hashes the file and then applies
            // the transform itself. Storing comes before addCatalog, so a catalog that cannot be
            // kept is not put in use either.
            if (!writeWhole(cached + ".json", j.text->bytes) || !writeWhole(cached + ".hash", hash)) {
                op->finish(OperationStatus::Failed, "catalog " + j.id + " cannot be stored in " + cached);
                return true;
            }
            addCatalog(std::move(c), hash, {}, !isLocal(j.url), j.url);
        }
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

const CatalogEntry* ContentSystem::findEntry(const std::string& address, const LoadedCatalog** from) const {
    // Later catalogs win over earlier ones.
    for (auto it = catalogs_.rbegin(); it != catalogs_.rend(); ++it)
        if (const CatalogEntry* e = it->catalog.find(address)) {
            if (from) *from = &*it;
            return e;
        }
    return nullptr;
}

// Remote bundles lie under remoteLoadPath or, if that is empty, under baseFolder like the others:
// base "pack" and file "ui.bin" give "pack/ui.bin" before the transform.
std::string ContentSystem::bundleUrl(const LoadedCatalog& c, const CatalogBundle& b) const {
    std::string id;
    if (b.remote)
        id = (c.catalog.remoteLoadPath.empty() ? c.baseFolder : c.catalog.remoteLoadPath) + "/" + b.file;
    else id = c.baseFolder + "/" + b.file;
    return transform({id, b.name, "AssetBundle", true});
}

// Tells whether the bundle is at hand without a transfer: open already, in the cache, or a
// packaged file. The name@hash key keeps two versions of one bundle apart. A remote bundle has to
// be open or cached, even if its URL is local.
bool ContentSystem::bundleAvailable(const LoadedCatalog& c, const CatalogBundle& b) const {
    if (bundles_.count(b.name + "@" + b.hash)) return true;
    if (cache_.has(b.name, b.hash)) return true;
    std::string url = bundleUrl(c, b);
    std::error_code ec;
    return !b.remote && isLocal(url) && allowedLocation(c, url) &&
           fs::is_regular_file(FileFetcher::pathOf(url), ec);
}

// Collects the bundles the keys need, a shared one once. A key is tried as an address, without its
// sub-object part, and failing that as a label across the catalogs. anyUnknown reports a key that
// is neither; the others are still collected.
std::vector<std::pair<const ContentSystem::LoadedCatalog*, const CatalogBundle*>>
ContentSystem::bundlesForKeys(const std::vector<std::string>& keys, bool& anyUnknown) const {
    std::vector<std::pair<const LoadedCatalog*, const CatalogBundle*>> out;
    anyUnknown = false;
    auto add = [&](const LoadedCatalog* lc, const CatalogEntry& e) {
        for (auto* b : lc->catalog.bundlesOf(e)) {
            bool seen = false;
            for (auto& [c, x] : out) seen = seen || x == b;
            if (!seen) out.emplace_back(lc, b);
        }
    };
    for (auto& key : keys) {
        std::string main = key, sub;
        splitSubObject(key, main, sub);
        const LoadedCatalog* lc = nullptr;
        if (const CatalogEntry* e = findEntry(main, &lc)) {
            add(lc, *e);
            continue;
        }
        bool labelled = false;
        for (auto& c : catalogs_)
            for (auto* e : c.catalog.withLabel(key)) {
                add(&c, *e);
                labelled = true;
            }
        if (!labelled) anyUnknown = true;
    }
    return out;
}

std::shared_ptr<DownloadSizeOperation> ContentSystem::getDownloadSize(const std::string& key) {
    return getDownloadSize(std::vector<std::string>{key});
}

std::shared_ptr<DownloadSizeOperation> ContentSystem::getDownloadSize(const std::vector<std::string>& keys) {
    auto op = std::make_shared<DownloadSizeOperation>();
    // Used in two ways: with a catalog in, the operation is done before the call returns;
    // otherwise a step waits for initialisation first.
    auto answer = [this, op, keys] {
        bool unknown = false;
        auto list = bundlesForKeys(keys, unknown);
        if (unknown) {
            op->finish(OperationStatus::Failed, "no content for the key");
            return true;
        }
        std::int64_t total = 0;
        // Bundles at hand do not count: of 10, 20 and 30 bytes with the 20 cached, the total is
        // 40.
        for (auto& [lc, b] : list)
            if (!bundleAvailable(*lc, *b)) total += static_cast<std::int64_t>(b->size);
        op->bytes = total;
        op->finish(OperationStatus::Succeeded);
        return true;
    };
    if (initialized_) answer();
    else schedule(op, [this, answer] { return initialized_ && answer(); });
    return op;
}

// The size goes first as it costs nothing next to hashing. Worker threads call this too, so it
// uses its arguments alone.
bool ContentSystem::checkBundleBytes(const CatalogBundle& b, std::string_view bytes, std::string& error) {
    if (bytes.size() != b.size) {
        error = "bundle " + b.name + " has " + std::to_string(bytes.size()) + " bytes, the catalog says " +
                std::to_string(b.size);
        return false;
    }
    if (contentHash(bytes) != b.hash) {
        error = "bundle " + b.name + " does not match its hash";
        return false;
    }
    return true;
}

std::shared_ptr<DownloadOperation> ContentSystem::downloadDependencies(const std::string& key) {
    return downloadDependencies(std::vector<std::string>{key});
}

// Brings the missing bundles of the keys into the cache. The first run after initialisation starts
// the transfers, later runs hand finished ones to the workers, and the run that sees the last one
// done collects the verdicts. With nothing missing it succeeds in its first run.
std::shared_ptr<DownloadOperation> ContentSystem::downloadDependencies(const std::vector<std::string>& keys) {
    auto op = std::make_shared<DownloadOperation>();
    struct Job {
        // A copy, not a pointer, because the catalog may be replaced while the transfer runs.
        CatalogBundle bundle;
        std::shared_ptr<FetchJob> fetch;
        // Once the transfer is in: empty when the bundle is checked and in the cache.
        std::future<std::string> verdict;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    auto started = std::make_shared<bool>(false);
    schedule(op, [this, op, jobs, started, keys] {
        if (!initialized_) return false;
        if (!*started) {
            *started = true;
            bool unknown = false;
            auto list = bundlesForKeys(keys, unknown);
            if (unknown) {
                op->finish(OperationStatus::Failed, "no content for the key");
                return true;
            }
            for (auto& [lc, b] : list)
                if (!bundleAvailable(*lc, *b)) {
                    const std::string url = bundleUrl(*lc, *b);
                    if (!allowedLocation(*lc, url)) {
                        op->finish(OperationStatus::Failed,
                                   "bundle " + b->name + ": refused location " + url);
                        return true;
                    }
                    op->totalBytes += static_cast<std::int64_t>(b->size);
                    jobs->push_back({*b, fetch(url), {}});
                }
        }
        std::int64_t got = 0;
        bool all = true;
        for (auto& j : *jobs) {
            // Capped at the catalog's size, so a longer answer cannot push the count past the
            // total: size 1000 with 1200 received counts as 1000.
            got += static_cast<std::int64_t>(std::min<std::uint64_t>(j.fetch->received, j.bundle.size));
            all = all && j.fetch->done;
            // A valid verdict marks a transfer handled in an earlier run; its bytes may have been
            // moved to a worker and must not be read again.
            if (!j.fetch->done || j.verdict.valid()) continue;
            FetchJob& f = *j.fetch;
            std::string early;
            if (!f.ok) early = "bundle " + j.bundle.name + ": " + f.error;
            // A transfer whose length is not the one announced is broken, whatever it holds.
            else if (f.total != 0 && f.bytes.size() != f.total) early = "bundle " + j.bundle.name + " arrived short";
            if (!early.empty()) {
                // A failure known at once goes into a ready future, so the collecting loop below
                // meets one kind of result. The value outlives the promise.
                std::promise<std::string> known;
                known.set_value(std::move(early));
                j.verdict = known.get_future();
                continue;
            }
            // Checked and written off the main thread, from the fetched buffer
            // itself, while the other transfers go on.
            j.verdict = workers_.submit([bytes = std::move(f.bytes), bundle = j.bundle, cache = cache_,
                                         compress = cache_.compressDownloadedBundles]() mutable {
                std::string error;
                if (checkBundleBytes(bundle, bytes, error) &&
                    !cache.write(bundle.name, bundle.hash, bytes, compress))
                    error = "cannot write bundle " + bundle.name + " to the cache";
                return error;
            });
        }
        op->downloadedBytes = got;
        op->setProgress(op->percent());
        if (!all) return false;
        // The last transfers' checks may still be running: only their
        // remainder is waited for, in the frame the last transfer came in.
        std::string error;
        // get() is called even after an error, so no check is still running when the operation
        // ends. The first error in job order is reported.
        for (auto& j : *jobs) {
            std::string e = j.verdict.get();
            if (error.empty()) error = std::move(e);
        }
        if (!error.empty()) op->finish(OperationStatus::Failed, error);
        else op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Returns the reader that is already open, or reads the bundle: a non-remote one from its packaged
// file, with the cache as the second choice, a remote one from the cache. Nothing is fetched; on
// failure the result is null and error is set.
std::shared_ptr<BundleReader> ContentSystem::openBundle(const LoadedCatalog& c, const CatalogBundle& b,
                                                        std::string& error) {
    std::string key = b.name + "@" + b.hash;
    if (auto it = bundles_.find(key); it != bundles_.end()) return it->second.reader;
    std::optional<std::string> bytes;
    if (!b.remote) {
        std::string url = bundleUrl(c, b);
        std::string text;
        if (isLocal(url) && allowedLocation(c, url) && readCatalogFile(FileFetcher::pathOf(url), text))
            bytes = std::move(text);
    }
    if (!bytes) bytes = cache_.read(b.name, b.hash, b.size);
    if (!bytes) {
        error = "bundle " + b.name + " is not on the device";
        return nullptr;
    }
    if (!checkBundleBytes(b, *bytes, error)) return nullptr;
    try {
        auto reader = std::make_shared<BundleReader>(std::move(*bytes));
        // Starts with no holds: loadAsset raises the count once its other bundles are open too.
        bundles_[key] = {reader, 0};
        return reader;
    } catch (const BundleError& e) {
        error = e.what();
        return nullptr;
    }
}

// Resolves the address, downloads what is missing, opens the bundles, decodes the entry and checks
// its kind. While a download runs, the step starts from the top in each pass, so the entry and its
// bundles are looked up afresh.
std::shared_ptr<AssetLoadOperation> ContentSystem::loadAsset(const std::string& address, AssetKind kind) {
    auto op = std::make_shared<AssetLoadOperation>();
    op->address = address;
    op->kind = kind;
    auto download = std::make_shared<std::shared_ptr<DownloadOperation>>();
    schedule(op, [this, op, download] {
        if (!initialized_) {
            op->finish(OperationStatus::Failed, "content system not initialised");
            return true;
        }
        std::string main = op->address, sub;
        bool hasSub = splitSubObject(op->address, main, sub);
        const LoadedCatalog* lc = nullptr;
        // The full address goes first, so an entry whose own address looks like a sub-object form
        // is found as itself. hasSub stays true only if the part before the sub-object was what
        // matched.
        const CatalogEntry* e = findEntry(op->address, &lc);
        if (!e && hasSub) e = findEntry(main, &lc);
        else hasSub = false;
        if (!e) {
            op->finish(OperationStatus::Failed, "no content at " + op->address);
            return true;
        }
        auto needed = lc->catalog.bundlesOf(*e);
        bool missing = false;
        for (auto* b : needed) missing = missing || !bundleAvailable(*lc, *b);
        if (missing) {
            // A load of content not on the device fetches it first.
            if (!*download) *download = downloadDependencies(hasSub ? main : op->address);
            // The download is started once and kept across runs. When it has succeeded, the same
            // run goes on to open the bundles.
            auto& d = **download;
            if (!d.isDone()) return false;
            if (d.status() != OperationStatus::Succeeded) {
                op->finish(OperationStatus::Failed, d.error());
                return true;
            }
        }
        std::vector<std::shared_ptr<BundleReader>> readers;
        std::vector<std::string> keys;
        for (auto* b : needed) {
            std::string error;
            auto r = openBundle(*lc, *b, error);
            if (!r) {
                op->finish(OperationStatus::Failed, error);
                return true;
            }
            readers.push_back(r);
            keys.push_back(b->name + "@" + b->hash);
        }
        // Holds are taken once the needed bundles are open, and recorded per operation for
        // release(). A failure from here on keeps them, so a failed load must be released as well.
        for (auto& k : keys) ++bundles_[k].holds;
        loadBundles_[op.get()] = keys;
        // Relies on bundlesOf listing the entry's own bundle before its dependencies.
        const BundleReader& own = *readers.front();
        const BundleReader::Entry* be = own.entry(e->entry);
        if (!be) {
            op->finish(OperationStatus::Failed, "bundle " + e->bundle + " has no entry " + e->entry);
            return true;
        }
        std::string error;
        auto sibling = [&own](const std::string& name) -> std::optional<std::string> {
            if (auto* x = own.entry(name)) return std::string(own.bytes(*x));
            return std::nullopt;
        };
        // A template's components may name other assets by address: they are
        // taken from the bundles this load holds (the template's own and its
        // dependencies'), never fetched on the side.
        AssetDecoder::AssetResolver assets = [&](const std::string& address, AssetKind kind,
                                                 std::string& why) -> std::shared_ptr<Asset> {
            std::string refMain = address, refSub;
            bool refHasSub = splitSubObject(address, refMain, refSub);
            const LoadedCatalog* rc = nullptr;
            const CatalogEntry* re = findEntry(address, &rc);
            if (!re && refHasSub) re = findEntry(refMain, &rc);
            else refHasSub = false;
            if (!re) {
                why = "no content at that address";
                return nullptr;
            }
            // readers runs parallel to needed, so the index of the matching name picks the reader.
            // The catalog must be the same too, as another one may use the same bundle name.
            const BundleReader* br = nullptr;
            for (std::size_t i = 0; i < needed.size() && !br; ++i)
                if (rc == lc && needed[i]->name == re->bundle) br = readers[i].get();
            if (!br) {
                why = "not in a bundle the template depends on (list it in its dependencies)";
                return nullptr;
            }
            const BundleReader::Entry* x = br->entry(re->entry);
            // Refusing templates keeps the lookup one level deep: the decode call below gets no
            // resolver.
            if (!x || x->kind == AssetKind::ObjectTemplate) {
                why =
                    x ? "a template cannot name another template" : "bundle " + re->bundle + " has no entry";
                return nullptr;
            }
            auto refSibling = [br](const std::string& name) -> std::optional<std::string> {
                if (auto* y = br->entry(name)) return std::string(br->bytes(*y));
                return std::nullopt;
            };
            auto found = AssetDecoder::decode(x->kind, br->bytes(*x), refSibling, settings_.imageCaps, why);
            if (!found) return nullptr;
            nameByAddress(*found, re->address);
            if (refHasSub) {
                std::shared_ptr<SpriteAtlas> atlas = kindAs<SpriteAtlas>(found);
                if (auto rt = kindAs<RichTextSpriteAsset>(found)) atlas = rt->sprites;
                found = atlas ? atlas->GetSprite(refSub) : nullptr;
                if (!found) {
                    why = "no sub-object " + refSub + " in " + refMain;
                    return nullptr;
                }
            } else if (kind == AssetKind::Sprite && found->kind() == AssetKind::Texture2D) {
                // A texture asked for as a sprite is wrapped in one, so that it passes the kind
                // check below.
                found = Sprite::whole(std::static_pointer_cast<Texture2D>(found));
            }
            if (!found->isKindOf(kind)) {
                why = std::string("a ") + assetKindName(found->kind()) + ", not a " + assetKindName(kind);
                return nullptr;
            }
            return found;
        };
        // sibling and assets refer to locals of this step, so they must not be used after this
        // call.
        auto asset =
            AssetDecoder::decode(be->kind, own.bytes(*be), sibling, settings_.imageCaps, error, assets);
        if (!asset) {
            op->finish(OperationStatus::Failed, op->address + ": " + error);
            return true;
        }
        nameByAddress(*asset, e->address);
        if (hasSub) {
            // A sub-object is a sprite found by name, in an atlas or in the sprites of a rich text
            // asset; for other kinds the load fails.
            std::shared_ptr<SpriteAtlas> atlas = kindAs<SpriteAtlas>(asset);
            if (auto rt = kindAs<RichTextSpriteAsset>(asset)) atlas = rt->sprites;
            std::shared_ptr<Sprite> s = atlas ? atlas->GetSprite(sub) : nullptr;
            if (!s) {
                op->finish(OperationStatus::Failed, "no sub-object " + sub + " in " + main);
                return true;
            }
            asset = s;
        } else if (op->kind == AssetKind::Sprite && asset->kind() == AssetKind::Texture2D) {
            asset = Sprite::whole(std::static_pointer_cast<Texture2D>(asset));
        }
        if (!asset->isKindOf(op->kind)) {
            op->finish(OperationStatus::Failed, op->address + " is a " + assetKindName(asset->kind()) +
                                                    ", not a " + assetKindName(op->kind));
            return true;
        }
        op->result = std::move(asset);
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Loads the layout as an asset and builds the scene from it in a second step. The scene is named
// by the last part of the address, and that name must belong neither to an engine builder nor to a
// loaded scene.
std::shared_ptr<SceneLoadHandle> ContentSystem::loadScene(const std::string& address, bool additive,
                                                          bool activateOnLoad, int priority) {
    auto op = std::make_shared<SceneLoadHandle>();
    op->address = address;
    op->sceneName = address.substr(address.rfind('/') + 1);
    op->activateOnLoad = activateOnLoad;
    op->priority = priority;
    // Started first, so that the pass that finishes it also builds the scene.
    op->content_ = loadAsset(address, SceneAsset::Kind());
    schedule(op, [this, op, additive] {
        auto& content = *op->content_;
        if (!content.isDone()) return false;
        // Gives the content load back first, so its bundles are not held for a scene that was not
        // built.
        auto fail = [&](std::string why) {
            release(op->content_);
            op->finish(OperationStatus::Failed, std::move(why));
            return true;
        };
        if (content.status() != OperationStatus::Succeeded) return fail(content.error());
        auto asset = std::dynamic_pointer_cast<SceneAsset>(content.result);
        if (!asset || !asset->layout || !asset->layout->root) return fail(op->address + " is not a scene");
        Engine* engine = Engine::tryCurrent();
        if (!engine) return fail("no engine to build " + op->sceneName + " in");
        auto& scenes = engine->scenes();
        if (scenes.hasBuilder(op->sceneName)) return fail("the scene " + op->sceneName + " is the engine's own");
        if (scenes.getSceneByName(op->sceneName)) return fail("the scene " + op->sceneName + " is loaded already");
        std::shared_ptr<ObjectTemplate> layout = asset->layout;
        // A scene's objects keep their authored names (no "(Clone)").
        scenes.registerScene(op->sceneName, [layout](Scene&) { instantiateLayout(*layout->root); });
        // Scenes are built by name, so the builder is registered just for this call. Left in
        // place, it would make hasBuilder refuse the next load of the same scene.
        Scene* built = scenes.loadScene(op->sceneName, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
        scenes.unregisterScene(op->sceneName);
        if (!built) return fail("the scene " + op->sceneName + " was not built");
        op->sceneHandle_ = built->handle();
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

std::shared_ptr<ContentOperation> ContentSystem::unloadScene(const std::shared_ptr<SceneLoadHandle>& handle) {
    auto op = std::make_shared<ContentOperation>();
    // unloading_ is set before the step is queued, so a second call in between fails here. The
    // failure is reported through a step too, so the operation is not yet done when the call
    // returns.
    if (!handle || !handle->scene() || handle->unloading_) {
        schedule(op, [op] {
            op->finish(OperationStatus::Failed, "the handle holds no loaded scene");
            return true;
        });
        return op;
    }
    handle->unloading_ = true;
    schedule(op, [this, op, handle] {
        // The scene may be gone by the time the step runs; the handle is cleared all the same. The
        // content is released after the scene, not before.
        if (Scene* s = handle->scene()) Engine::current().scenes().unloadScene(*s);
        handle->sceneHandle_ = 0;
        release(handle->content_);
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Puts one handle over several loadAsset calls, with results in the order of the addresses. An
// empty list succeeds with no results.
std::shared_ptr<AssetsLoadOperation> ContentSystem::loadAssets(std::vector<std::string> addresses,
                                                               AssetKind kind) {
    auto op = std::make_shared<AssetsLoadOperation>();
    op->kind = kind;
    std::vector<std::shared_ptr<AssetLoadOperation>> loads;
    loads.reserve(addresses.size());
    for (const auto& a : addresses) loads.push_back(loadAsset(a, kind));
    op->addresses = std::move(addresses);
    multiLoads_[op.get()] = loads;
    // The single loads were scheduled first, so a pass that ends the last of
    // them ends this one too.
    schedule(op, [op, loads] {
        // Waits for the last load even if one has failed; then the first failure in address order
        // is reported.
        for (const auto& l : loads)
            if (!l->isDone()) return false;
        for (const auto& l : loads)
            if (l->status() != OperationStatus::Succeeded) {
                op->finish(OperationStatus::Failed, l->error().empty() ? "no content at " + l->address : l->error());
                return true;
            }
        op->results.reserve(loads.size());
        for (const auto& l : loads) op->results.push_back({l->address, l->result});
        op->finish(OperationStatus::Succeeded);
        return true;
    });
    return op;
}

// Gives back what an operation holds. A second call does nothing, because the mark is set before
// the rest runs, which also stops a listener from releasing it twice.
void ContentSystem::release(const std::shared_ptr<ContentOperation>& op) {
    if (!op || op->released()) return;
    op->markReleased();
    // A scene's handle holds its content load: the bundles go with it.
    if (auto* scene = dynamic_cast<SceneLoadHandle*>(op.get()); scene && scene->content_)
        release(scene->content_);
    if (auto it = multiLoads_.find(op.get()); it != multiLoads_.end()) {
        // The list leaves the map before the loop, because releasing a load can run listeners that
        // call back in here.
        auto loads = std::move(it->second);
        multiLoads_.erase(it);
        for (auto& l : loads) release(l);
    }
    if (auto it = loadBundles_.find(op.get()); it != loadBundles_.end()) {
        // A reader leaves bundles_ with its last hold: a bundle used by two loads stays until the
        // second is released.
        for (auto& k : it->second)
            if (auto b = bundles_.find(k); b != bundles_.end() && --b->second.holds <= 0) bundles_.erase(b);
        loadBundles_.erase(it);
    }
    // An unfinished operation gives up its entry before finish() runs the listeners, so its step
    // is not started again. Transfers it began are not stopped here.
    if (!op->isDone()) {
        // During a pass the entry stays (finished) for the pass's compaction.
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->op == op && !it->finished) {
                if (passes_ > 0) it->finished = true;
                else pending_.erase(it);
                break;
            }
        // Routines awaiting the handle end instead of waiting for ever.
        op->finish(OperationStatus::Failed, "released before it was done");
    }
}

// Lists where an address is loaded from, without loading it: the asset first, written
// address#entry, then its bundles. out is cleared on a hit and left as it was for an unknown
// address.
bool ContentSystem::locate(const std::string& address, std::vector<ResourceLocation>& out) const {
    std::string main = address, sub;
    const LoadedCatalog* lc = nullptr;
    const CatalogEntry* e = findEntry(address, &lc);
    if (!e && splitSubObject(address, main, sub)) e = findEntry(main, &lc);
    if (!e) return false;
    out.clear();
    out.push_back({e->address + "#" + e->entry, address, assetKindName(e->kind), false});
    for (auto* b : lc->catalog.bundlesOf(*e))
        out.push_back({bundleUrl(*lc, *b), b->name, "AssetBundle", true});
    return true;
}

} // namespace zq::content
