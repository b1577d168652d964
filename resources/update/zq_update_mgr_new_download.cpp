// Bundle group downloads: batches, video first, rollback and retry, the observer.
#include "resources/update/zq_update_mgr_new.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/update/loading_events.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_agent.h"

#include <cmath>
#include <algorithm>

namespace zq {

using content::ContentSystem;
using content::DownloadOperation;
using content::OperationStatus;

namespace {

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }
void info(std::string_view line) { EngineLog::instance().info(line); }

// The cache's compression switch off for the video part; put back however
// the part ends, stopped routines included.
struct CompressionOff {
    explicit CompressionOff(ContentSystem& cs) : cs_(cs), was_(cs.bundleCache().compressDownloadedBundles) {
        cs_.bundleCache().compressDownloadedBundles = false;
    }
    ~CompressionOff() {
        // A stopped routine's frame may be destroyed after its content system was replaced; the
        // test avoids writing through a reference to a system that is gone.
        if (ContentSystem::current() == &cs_) cs_.bundleCache().compressDownloadedBundles = was_;
    }
    CompressionOff(const CompressionOff&) = delete;
    CompressionOff& operator=(const CompressionOff&) = delete;
    ContentSystem& cs_;
    bool was_;
};

} // namespace

// Run this before a new list: DownloadDependenciesNew starts from DownloadIndex and leaves it past
// the last batch when it finishes. Without a content system or with an empty list the total stays
// 0.
void ZqUpdateMgrNew::UpdateTotalDownloadSize() {
    TotalSize = 0;
    if (ContentSystem* cs = ContentSystem::current(); cs && !DownloadList.empty())
        TotalSize = std::max<std::int64_t>(0, LoadingEvents::DownloadSizeNow(*cs, DownloadList));
    DownloadedSize = 0;
    DownloadIndex = 0;
}

// Batches are appended, so the caller clears processedList first. With 7 assets and a count of 3,
// ceil(7 / 3) gives 3 batches, [0, 3), [3, 6) and [6, 7), the last cut short by the min. A count
// of 0 or less adds nothing and avoids the division.
void ZqUpdateMgrNew::SplitDownloadList(const std::vector<std::string>& assetsList,
                                       std::vector<std::vector<std::string>>& processedList) {
    const std::int32_t n = AddressableAssetManager::MeanwhileDownloadCount;
    if (n <= 0) return;
    const auto count = static_cast<std::int32_t>(assetsList.size());
    const auto batches =
        static_cast<std::int32_t>(std::ceil(static_cast<float>(count) / static_cast<float>(n)));
    for (std::int32_t k = 0; k < batches; ++k) {
        const std::int32_t from = k * n, to = std::min((k + 1) * n, count);
        processedList.emplace_back(assetsList.begin() + from, assetsList.begin() + to);
    }
}

void ZqUpdateMgrNew::UpdateLoadingViewAndCBundleInfo(std::int64_t downloadedSize, std::int64_t totalSize) {
    if (_needUpdateBundleDownloadInfoForLoadingView)
        bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE,
                        Value::box(std::make_shared<std::vector<std::int64_t>>(
                            std::vector<std::int64_t>{downloadedSize, totalSize})));
    if (_needUpdateBundleDownloadInfo)
        bus().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_UPDATE, Value(downloadedSize));
}

void ZqUpdateMgrNew::ProcessDownloadFail() {
    // The routine that reports the failure may be that very routine: it ends by itself.
    if (_downloadBundleCor && !inDownloadCor_) stopRoutine(_downloadBundleCor);
    _downloadBundleCor = {};
    SingleGroupIsDownloading = false;
}

void ZqUpdateMgrNew::reportDownloadFailure(const std::string& what) {
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
    PXSDK::GASDK::ParamsBuilder params;
    params.Append(ZqFw::GAEventPropType::DOWNLOAD_RES_FAIL, what);
    params.Append(ZqFw::GAEventPropType::APP_VERSION, Engine::current().application().version);
    PXSDK::SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, ZqFw::GAEventType::GA_DOWNLOAD_RES_FAIL, &params);
    ProcessDownloadFail();
}

// Samples one part's progress until the handle is done or released. Bytes the handle already
// reported at the start are taken off: with DownloadedSize at 1000 and 200 bytes ignored, a handle
// at 500 gives 1300. A handle that is done and failed is left to downloadPart, which returns
// outcome 1 for a retry; one abandoned here ends the whole download.
Routine ZqUpdateMgrNew::ObserveDownloadStatusCor(std::shared_ptr<DownloadOperation> handle) {
    if (!handle || handle->released()) co_return;
    const std::int64_t ignored = handle->downloadedBytes;
    const std::int64_t base = DownloadedSize;
    std::int64_t last = DownloadedSize;
    double stallStart = now();
    // This copy ties the observer to its own part, since the next downloadPart puts a new flag in
    // abandoned_.
    auto abandoned = abandoned_;
    while (!handle->released() && !handle->isDone()) {
        DownloadedSize = base + handle->downloadedBytes - ignored;
        UpdateLoadingViewAndCBundleInfo(DownloadedSize, TotalSize);
        const bool failed = handle->status() == OperationStatus::Failed;
        // A stall needs both an unchanged size since the last sample and kStallSeconds since the
        // last change; a slow download that still moves restarts the clock.
        if (failed || (now() - stallStart >= kStallSeconds && DownloadedSize == last)) {
            if (auto* cs = ContentSystem::current()) cs->release(handle);
            // Set before the report, so that downloadPart sees the abandonment when it next runs
            // and does not release the handle again.
            if (abandoned) *abandoned = true;
            EngineLog::instance().error("ZqUpdateMgrNew: download abandoned (" +
                                        std::string(failed ? "failed" : "no progress for 10 s") + ")");
            reportDownloadFailure(handle->error().empty() ? "DownloadDependencies" : handle->error());
            co_return;
        }
        if (DownloadedSize != last) stallStart = now();
        last = DownloadedSize;
        co_await secondsRealtime(0.2f);
    }
}

// Downloads one set of keys and reports through outcome: 0 for done, 1 for a failure the caller
// may retry, 2 when the observer gave up. base receives DownloadedSize as it was before this part,
// for the caller's rollback. Both pointers must stay valid until the routine ends, which holds
// while the caller awaits it.
Routine ZqUpdateMgrNew::downloadPart(std::vector<std::string> keys, bool video, std::int64_t* base,
                                     int* outcome) {
    ContentSystem& cs = *ContentSystem::current();
    std::optional<CompressionOff> off;
    if (video) off.emplace(cs);
    auto handle = cs.downloadDependencies(keys);
    const std::int64_t ignored = handle->downloadedBytes;
    *base = DownloadedSize;
    auto abandoned = std::make_shared<bool>(false);
    abandoned_ = abandoned;
    startRoutine(ObserveDownloadStatusCor(handle));
    while (!handle->isDone()) {
        if (*abandoned) {
            *outcome = 2;
            co_return;
        }
        co_await nextFrame();
    }
    // The flag is read again because the loop also ends when the handle turns done, perhaps in the
    // frame it was abandoned.
    if (*abandoned) {
        *outcome = 2;
        co_return;
    }
    off.reset();
    if (handle->status() == OperationStatus::Failed) {
        *outcome = 1;
        cs.release(handle);
        co_return;
    }
    // The observer samples only every 0.2 s, so the exact final size is set here.
    DownloadedSize = *base + handle->downloadedBytes - ignored;
    cs.release(handle);
    *outcome = 0;
}

Routine ZqUpdateMgrNew::DownloadDependenciesNew(bool needUpdateBundleDownloadInfo,
                                                bool needUpdateBundleDownloadInfoForLoadingView) {
    if (DownloadList.empty()) co_return;
    while (SingleGroupIsDownloading) {
        info("InitGame DownloadDependenciesNew failed 1 !");
        co_await nextFrame();
    }
    ContentSystem* cs = ContentSystem::current();
    if (!cs) {
        failStage("InitGame DownloadDependenciesNew: no content system");
        downloadFailed_ = true;
        co_return;
    }
    IsDownloading = true;
    _needUpdateBundleDownloadInfo = needUpdateBundleDownloadInfo;
    _needUpdateBundleDownloadInfoForLoadingView = needUpdateBundleDownloadInfoForLoadingView;
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_START, LoadingEvents::Clamp32(TotalSize));
    _splitDownloadList.clear();
    SplitDownloadList(DownloadList, _splitDownloadList);
    const auto batches = static_cast<std::int32_t>(_splitDownloadList.size());
    // Each pass begins with DownloadIndex equal to i: it is raised with the batch and lowered
    // again on outcome 1, before a retry or the final report.
    std::int32_t i = DownloadIndex;
    int failures = 0;
    while (i < batches) {
        ++DownloadIndex;
        const std::vector<std::string> batch = _splitDownloadList[static_cast<std::size_t>(i)];
        {
            const bool nothing = LoadingEvents::DownloadSizeNow(*cs, batch) == 0;
            if (nothing) {
                ++i;
                failures = 0;
                continue;
            }
        }
        // Only keys that begin with Video/ match, not UI/Video/a. They are fetched first with
        // cache compression off; the second part then asks for the whole batch, videos included.
        std::vector<std::string> videos;
        for (auto& k : batch)
            if (k.rfind("Video/", 0) == 0) videos.push_back(k);
        std::int64_t base = DownloadedSize;
        int outcome = 0;
        const char* failLine = nullptr;
        if (!videos.empty()) {
            co_await downloadPart(videos, true, &base, &outcome);
            if (outcome == 1) failLine = "InitGame DownloadDependenciesNew failed 2 !";
        }
        if (outcome == 0) {
            co_await downloadPart(batch, false, &base, &outcome);
            if (outcome == 1) failLine = "InitGame DownloadDependenciesNew failed 3 !";
        }
        if (outcome == 2) {
            // The observer has reported it; the chain stops here.
            IsDownloading = false;
            downloadFailed_ = true;
            co_return;
        }
        if (outcome == 1) {
            --DownloadIndex;
            // base comes from the part that failed, so bytes of a finished video part stay counted
            // and only the failed part is rolled back.
            DownloadedSize = base;
            info(failLine);
            if (++failures >= kBatchAttempts) {
                EngineLog::instance().error("InitGame DownloadDependenciesNew: batch " + std::to_string(i) +
                                            " failed " + std::to_string(failures) +
                                            " times; the download ends");
                IsDownloading = false;
                downloadFailed_ = true;
                // reportDownloadFailure ends in ProcessDownloadFail, which must not stop the
                // routine it is being called from; the flag tells it so.
                inDownloadCor_ = true;
                reportDownloadFailure(batch.empty() ? std::string() : batch.front());
                inDownloadCor_ = false;
                co_return;
            }
            co_await nextFrame();
            continue;
        }
        failures = 0;
        ++i;
    }
    // The last update reports the full total even when the counted bytes differ from the size
    // asked for at the start.
    DownloadedSize = TotalSize;
    UpdateLoadingViewAndCBundleInfo(DownloadedSize, TotalSize);
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_DONE);
    TotalSize = 0;
    DownloadedSize = 0;
    IsDownloading = false;
}

} // namespace zq
