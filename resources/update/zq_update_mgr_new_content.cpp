// The content stages: first-run extraction and the catalog update.
#include "resources/update/zq_update_mgr_new.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/language_config.h"
#include "platform/base/log.h"
#include "platform/content/catalog.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/files/file_utils.h"
#include "resources/hotupdate/atomic_file.h"
#include "resources/update/json_text.h"
#include "resources/update/loading_events.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_agent.h"

#include <filesystem>
#include <sstream>

namespace zq {

namespace fs = std::filesystem;
using content::ContentOperation;
using content::ContentSystem;
using content::OperationStatus;
namespace GAParamsType = ZqFw::GAParamsType;

namespace {

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }
void info(std::string_view line) { EngineLog::instance().info(line); }

void stepReport(std::int32_t step) {
    ZqUpdateMgrNew::GATrack(ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS,
                            ZqFw::GAEventPropType::LOADING_UPDATE_SUCCESS, step);
}

// The first argument picks the overload and the text type has to match it: a float with a string
// literal, as in bar(0.3f, "30%"), fits neither overload best and does not compile, so such calls
// build a std::string.
void bar(std::int32_t whole, const char* text) { LoadingEvents::Progress(whole, text); }
void bar(float value, std::string text) { LoadingEvents::Progress(value, std::move(text)); }

std::string mainHint(const HintInfo& set) { return set.MainHintOrEmpty(); }
std::string subHint(const HintInfo& set) { return set.SubHintOrEmpty(); }

// Takes two readings of the same clock. The difference is narrowed to float and printed with the
// stream's default six significant digits, so 12.3456789 is sent as "12.3457".
void catalogReport(double startedAt, double now) {
    std::ostringstream duration;
    duration << static_cast<float>(now - startedAt);
    PXSDK::GASDK::ParamsBuilder params;
    params.Append("download_status", "1");
    params.Append("download_duration", duration.str());
    params.Append(ZqFw::GAEventPropType::APP_VERSION, Engine::current().application().version);
    PXSDK::SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, ZqFw::GAEventType::GA_DOWNLOAD_CATALOG, &params);
}

// One line naming what a content operation could not reach (the file and
// the status the content address answered), whether or not the stage stops there.
void reportContentFailure(const ContentOperation& h, bool stalled) {
    // An operation that ended just as the wait gave up is done, so it falls through to the second
    // test and logs its own error instead of the time limit. One that succeeded logs nothing.
    if (stalled && !h.isDone())
        EngineLog::instance().error("InitGame: a content operation did not end within 60 s");
    else if (h.status() == OperationStatus::Failed)
        EngineLog::instance().error("InitGame: " +
                                    (h.error().empty() ? std::string("a content operation failed") : h.error()));
}

// Copies the body byte for byte, so a compressed catalog with zero bytes in it survives. A request
// without a download handler gives an empty text.
std::string bytesText(const std::shared_ptr<HttpOperation>& op) {
    auto& h = op->request()->downloadHandler();
    if (!h) return {};
    return std::string(h->data().begin(), h->data().end());
}

} // namespace

// Empty when there is no content system, so a caller has to test the result before it builds a
// path from it.
std::string ZqUpdateMgrNew::CatalogCacheFolder() {
    ContentSystem* cs = ContentSystem::current();
    return cs ? cs->settings().cacheFolder + "/catalogs" : std::string();
}

// ---- first-run extraction ----

Routine ZqUpdateMgrNew::ExtractResourceCor() {
    // Returns only on success: after a failure this routine parks itself in waitForever, so the
    // lines below can rely on the catalog and hash being stored. The bundle copy in the next step
    // behaves the same way.
    co_await ExtractCatalogAndHash();
    if (ExtractBundle && Engine::current().application().platform == "Android")
        co_await CopyBundleFromStreamingAssetToPersistent();
    // The stored start-up file marks the extraction as done: written last, and
    // only when everything before it is in place.
    if (!CopyFileFromAsset(IniFileName)) {
        // failStage only reports and then returns. The endless wait after it is what keeps the
        // stage from going on to the step report and the next stage.
        failStage("InitGame ExtractResource: the start-up file could not be stored");
        co_await waitForever();
    }
    stepReport(GAParamsType::RES_UNZIP_SUCCESS);
    // Started as a routine of its own, not awaited, so this one ends here.
    startRoutine(AddressableInitCor());
}

// Parses the catalog only to learn its id, which decides the cache path. What gets written is
// catalogText as received, not the inflated text, so the cached file keeps the packaged form.
std::string ZqUpdateMgrNew::StorePackagedCatalog(const std::string& catalogText, const std::string& hashText) {
    ContentSystem* cs = ContentSystem::current();
    if (!cs) return "no content system";
    std::string id;
    try {
        // The fixed name "catalog.json" stands in for an address: it ends in ".json" and names
        // "catalog", which is what InflateCatalogText looks for. Without a transform the text is
        // parsed as it is.
        const std::string json =
            cs->catalogTextTransform ? cs->catalogTextTransform("catalog.json", catalogText) : catalogText;
        id = content::Catalog::parse(json).id;
    } catch (const std::exception& e) {
        return std::string("the packaged catalog is damaged: ") + e.what();
    }
    // Stored as the cached copy of the remote catalog of this id, so the
    // next check compares the content address with what the package carries.
    const std::string base = cs->cachedCatalogPath(id);
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // write just below. The catalog goes first: if that write fails, the || stops and no new hash
    // is stored for a catalog that is not there.
    std::error_code ec;
    fs::create_directories(fs::path(base).parent_path(), ec);
    if (!AtomicFile::Write(base + ".json", catalogText) || !AtomicFile::Write(base + ".hash", hashText))
        return "the catalog cache cannot be written";
    return {};
}

Routine ZqUpdateMgrNew::ExtractCatalogAndHash() {
    ContentSystem* cs = ContentSystem::current();
    if (!cs) {
        failStage("InitGame ExtractResource: no content system");
        co_await waitForever();
    }
    // The two files are read one after the other, the hash under a name that carries the app
    // version: "1.2.3" reads catalog_1.2.3.hash. Both results are judged afterwards, and the first
    // problem found becomes the reported reason.
    auto catalogOp = get(GetFileStreamingPath("aa/catalog.json"));
    co_await waitFor(catalogOp);
    auto hashOp = get(GetFileStreamingPath("catalog_" + CurrentAppVersion + ".hash"));
    co_await waitFor(hashOp);
    std::string why;
    if (!catalogOp->request()->isSuccess()) why = "the packaged catalog could not be read";
    else if (!hashOp->request()->isSuccess()) why = "the packaged catalog hash could not be read";
    else why = StorePackagedCatalog(bytesText(catalogOp), bytesText(hashOp));
    if (!why.empty()) {
        failStage("InitGame ExtractResource: " + why);
        co_await waitForever();
    }
}

Routine ZqUpdateMgrNew::CopyBundleFromStreamingAssetToPersistent() {
    auto& b = bus();
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_HINT, Value(mainHint(LoadingTextInfo.ExtractResource)));
    bar(std::int32_t{0}, "0%");
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT,
                Value(subHint(LoadingTextInfo.ExtractResource)));
    if (!AtomicFile::Write(GetFilePersistentPath(kBundleGuidFileName), _streamingPathBundleGuid)) {
        failStage("InitGame ExtractResource: cannot store the bundle-list guid");
        co_await waitForever();
    }
    std::error_code ec;
    fs::create_directories(GetFilePersistentPath("Bundles"), ec);
    auto op = get(GetFileStreamingPath("Bundles.zip"));
    // Polls once per frame, and ends on failure as well as success, hence the isSuccess test after
    // it. Reading the zip fills only the first half of the bar: progress 0.8 shows as 0.4.
    while (!op->isDone()) {
        const float v = op->progress() * 0.5f;
        bar(v, ArchiveUnpacker::percentText(v));
        co_await nextFrame();
    }
    if (!op->request()->isSuccess()) {
        failStage("InitGame ExtractResource: the packaged Bundles.zip could not be read");
        co_await waitForever();
    }
    std::vector<std::uint8_t> bytes;
    if (auto& h = op->request()->downloadHandler()) bytes = h->data();
    UnzipResult result;
    // A named job: temporaries inside a co_await expression are not safe with every compiler.
    UnzipJob job;
    job.persistentRoot = fs::path(PersistentPath);
    job.zipFileName = "Bundles.zip";
    job.unzipedRate = 0.5f;
    job.currentUnzipRate = 2.0f;
    co_await unzipBytes(std::move(job), std::move(bytes), &result);
    if (!result.ok) {
        failStage("InitGame ExtractResource: " + result.error);
        co_await waitForever();
    }
    bar(std::int32_t{1}, "100%");
    co_await seconds(1.0f);
}

bool ZqUpdateMgrNew::CopyFileFromAsset(const std::string& fileName) { return CopyPackagedFile(fileName, PersistentPath); }

// False both when the packaged file cannot be read and when the write fails. The path is a plain
// concatenation, so persistentPath has to end with its separator.
bool ZqUpdateMgrNew::CopyPackagedFile(const std::string& fileName, const std::string& persistentPath) {
    auto bytes = FileUtils::LoadBytesFromFileSync(fileName);
    if (!bytes) return false;
    // The view carries an explicit size, so zero bytes inside the file do not cut it short.
    return AtomicFile::Write(persistentPath + fileName,
                             std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// ---- catalog update ----

ContentWait ZqUpdateMgrNew::contentWait(const char* name) {
    // The clock callback captures this controller, so the returned wait must not outlive it. The
    // stuck line is built here and captured by value, so it does not depend on how long name stays
    // valid.
    ContentWait w;
    w.now = [this] { return now(); };
    w.done = [](const ContentOperation& h) { reportContentFailure(h, false); };
    w.failed = [](const ContentOperation& h) { reportContentFailure(h, true); };
    const std::string stuck = std::string("InitGame ") + name + " failed 1 !";
    w.stuck = [stuck] { info(stuck); };
    return w;
}

Routine ZqUpdateMgrNew::WaitForAsyncOperation(std::shared_ptr<ContentOperation> h) {
    ContentWait w = contentWait("WaitForAsyncOperation");
    w.waiting = [](const ContentOperation&) { info("InitGame WaitForAsyncOperation failed 2 !"); };
    // Sends the integer -1, while the progress variant below sends the waited time as a float
    // under the same event; a listener has to cope with both payload types.
    w.halted = [](double) { bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1}); };
    co_await w(std::move(h));
}

Routine ZqUpdateMgrNew::WaitForAsyncOperationAndUpdateProgress(std::shared_ptr<ContentOperation> h,
                                                               float finishedRate, float selfRate) {
    ContentWait w = contentWait("WaitForAsyncOperationAndUpdateProgress");
    w.waiting = [finishedRate, selfRate](const ContentOperation& op) {
        // Maps the operation's own 0 to 1 onto a slice of the whole bar. With finishedRate 0.15,
        // selfRate 0.15 and progress 0.5 the bar stands at 0.225, and the cast cuts the text to
        // "22%".
        const float v = finishedRate + selfRate * op.progress();
        bar(v, std::to_string(static_cast<int>(v * 100)) + "%");
    };
    w.halted = [](double waited) {
        bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, static_cast<float>(waited));
    };
    co_await w(std::move(h));
}

// Shares out the first 30% of the bar: up to 15% for loading another version's catalog, a
// standstill at 15% during the check, then 15% to 30% for the update. Initialization has to finish
// before any catalog is touched.
Routine ZqUpdateMgrNew::ConfirmCatalogIsLatest() {
    ContentSystem* cs = ContentSystem::current();
    if (!cs) {
        failStage("InitGame ConfirmCatalogIsLatest: no content system");
        co_await waitForever();
    }
    co_await WaitForAsyncOperation(cs->initialize());

    const nlohmann::json& vc = _versionConfig;
    if (vc.is_object()) {
        // The switch needs a real boolean true, a readable catalog_version and a version other
        // than the app's own. App "1.4.0" with catalog_version "1.5.0" loads catalog_1.5.0.json; a
        // flag given as the string "true" is ignored.
        auto enable = vc.find("enable_cross_version_update");
        auto catalogVersion = jsonTextAt(vc, "catalog_version");
        if (enable != vc.end() && enable->is_boolean() && enable->get<bool>() && catalogVersion &&
            *catalogVersion != CurrentAppVersion) {
            // The catalogs loaded so far are dropped before the other version's one is requested,
            // so entries of two versions are not mixed.
            cs->removeAllCatalogs();
            auto h = cs->loadCatalog(AddressableUpdateAddress + "/catalog_" + *catalogVersion + ".json");
            const double startedAt = now();
            co_await WaitForAsyncOperationAndUpdateProgress(h, 0.0f, 0.15f);
            catalogReport(startedAt, now());
            cs->release(h);
        }
    }

    auto check = cs->checkForCatalogUpdates();
    co_await WaitForAsyncOperationAndUpdateProgress(check, 0.15f, 0.0f);
    if (!check->catalogs.empty()) {
        const double startedAt = now();
        auto h = cs->updateCatalogs(check->catalogs);
        co_await WaitForAsyncOperationAndUpdateProgress(h, 0.15f, 0.15f);
        catalogReport(startedAt, now());
        cs->release(h);
    }
    // Released last, because check holds the catalog list that updateCatalogs was given.
    cs->release(check);
}

Routine ZqUpdateMgrNew::AddressableInitCor() {
    auto& b = bus();
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_HINT, Value(mainHint(LoadingTextInfo.AddressableInit)));
    bar(std::int32_t{0}, "0%");
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT, Value(std::string()));

    // The dictionary is class-wide and a restart runs this stage again, so entries of an earlier
    // run are cleared first.
    AddressableAssetManager::StreamingBundlesDictionary.clear();
    auto listOp = get(GetFileStreamingPath("StreamingBundleNames.json"));
    co_await waitFor(listOp);
    if (listOp->request()->isSuccess()) {
        // Parsing with exceptions off turns malformed text into a discarded value, which is not an
        // array and so ends in the error line below. In neither that case nor a missing file does
        // the stage stop; the dictionary just stays empty.
        auto list = nlohmann::json::parse(listOp->request()->text(), nullptr, false);
        if (list.is_array()) {
            for (auto& name : list) {
                if (!name.is_string()) continue;
                // ExtractBundle decides the root: a name "x.bundle" maps to Bundles/x.bundle below
                // the persistent path when bundles were extracted, otherwise below the streaming
                // path.
                const std::string rel = "Bundles/" + name.get<std::string>();
                AddressableAssetManager::StreamingBundlesDictionary[name.get<std::string>()] =
                    ExtractBundle ? GetFilePersistentPath(rel) : GetFileStreamingPath(rel);
            }
        } else {
            EngineLog::instance().error(
                "AddressableInitCor: StreamingBundleNames.json is not a list; no packaged bundles");
        }
    } else {
        info("AddressableInitCor: no StreamingBundleNames.json; no packaged bundles");
    }

    co_await ConfirmCatalogIsLatest();
    // Sets the bar to 30% even when no catalog had to be loaded or updated and it stopped at 15%.
    bar(0.3f, std::string("30%"));
    co_await ConfirmLuaAndConfigUpdate();
    co_await AddressableAssetManager::InitAddressableSystemConfig(ClientIdInt);

    // Read only after the system configuration has been initialized, as is the fetch dictionary
    // below.
    CurrentResVersion = AddressableAssetManager::ResVersion;
    stepReport(GAParamsType::UPDATE_SYSTEM_INIT_SUCCESS);
    bar(std::int32_t{1}, "100%");

    auto& fetch = AddressableAssetManager::FetchInfoDictionary;
    ABundleList.clear();
    DownloadList.clear();
    // Joins the groups in this fixed order and skips absent ones: A1 = {x}, no A2, B = {y, z}
    // gives {x, y, z}. Names present in two groups are kept twice.
    for (const char* group : {"A1", "A2", "B"})
        if (auto it = fetch.find(group); it != fetch.end())
            ABundleList.insert(ABundleList.end(), it->second.begin(), it->second.end());
    DownloadList = ABundleList;
    UpdateTotalDownloadSize();
    if (TotalSize != 0) {
        bar(std::int32_t{0}, "0%");
        // Cleared before the download because an earlier run may have left it set, which would
        // park this run even after a good download.
        downloadFailed_ = false;
        co_await DownloadDependenciesNew(false, true);
        if (downloadFailed_) co_await waitForever();
        stepReport(GAParamsType::LOADING_UPDATE_RES_DOWNLOAD_SUCCESS);
    }

    b.SendEvent(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA, std::int32_t{1});
    // Returns copies, so the three class-wide lists do not change with the dictionary later.
    auto group = [&](const char* name) -> std::optional<std::vector<std::string>> {
        if (auto it = fetch.find(name); it != fetch.end()) return it->second;
        return std::nullopt;
    };
    CBundleList = group("C");
    DBundleList = group("D");
    EBundleList = group("E");

    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_HINT, Value(mainHint(LoadingTextInfo.LoadingEnd)));
    stepReport(GAParamsType::LOADING_FINISH);
    auto& scenes = Engine::current().scenes();
    // After a restart the scene may already be loaded; it is then left as it is.
    if (!scenes.getSceneByName("main")) scenes.loadScene("main");
}

} // namespace zq
