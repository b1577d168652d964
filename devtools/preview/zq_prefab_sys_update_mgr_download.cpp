// The preview chain's group downloads: groups in turn with their observer,
// and the group "C" handlers.
#include "devtools/preview/zq_prefab_sys_update_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "resources/update/loading_events.h"
#include "resources/update/zq_update_mgr_new.h"

namespace zq {

using content::ContentSystem;
using content::DownloadOperation;
using content::OperationStatus;

namespace {

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }

} // namespace

void ZqPrefabSysUpdateMgr::SplitDownloadList(const std::vector<std::string>& assetsList,
                                             std::vector<std::vector<std::string>>& processedList) {
    ZqUpdateMgrNew::SplitDownloadList(assetsList, processedList);
}

// The two flags, set by the chain that is running, gate the events separately: the view gets a
// boxed pair {downloaded, total}, the group "C" event only the downloaded bytes.
void ZqPrefabSysUpdateMgr::UpdateLoadingViewAndCBundleInfo(std::int64_t downloadedSize,
                                                           std::int64_t totalSize) {
    if (_needUpdateLoadingView)
        bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE,
                        Value::box(std::make_shared<std::vector<std::int64_t>>(
                            std::vector<std::int64_t>{downloadedSize, totalSize})));
    if (_needUpdateCBundleInfo)
        bus().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_UPDATE, Value(downloadedSize));
}

Routine ZqPrefabSysUpdateMgr::DownloadDependenciesByConfigCor(
    std::int32_t startIndex, std::vector<std::string> originalList,
    std::vector<std::vector<std::string>> splitedList, bool needUpdateLoadingView,
    bool needUpdateCBundleInfo) {
    // An empty list ends here without a start or done event and leaves downloadFailed_ as it was.
    if (originalList.empty()) co_return;
    ContentSystem* cs = ContentSystem::current();
    if (!cs) {
        fail("no content system for the download");
        downloadFailed_ = true;
        co_return;
    }
    IsDownloading = true;
    _needUpdateCBundleInfo = needUpdateCBundleInfo;
    _needUpdateLoadingView = needUpdateLoadingView;
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_START, LoadingEvents::Clamp32(TotalSize));
    int failures = 0;
    // A negative start counts as 0, and one at or past the end goes straight to the done event.
    // The index advances only in the body, so a failed group is tried again at the same i.
    for (std::size_t i = startIndex < 0 ? 0 : static_cast<std::size_t>(startIndex); i < splitedList.size();) {
        const std::vector<std::string>& group = splitedList[i];
        // Raised when the group begins and taken back if it fails or is stopped, so that a later
        // start resumes at the first group not fetched: beginning group 2 makes it 3, a stop makes
        // it 2 again.
        if (needUpdateCBundleInfo) ++_cBundleDownloadIndex;
        // Nothing is left to fetch, so the group is passed over and its raised index stands.
        if (LoadingEvents::DownloadSizeNow(*cs, group) == 0) {
            ++i;
            continue;
        }
        auto download = cs->downloadDependencies(group);
        currentDownload_ = download;
        const std::int64_t ignored = download->downloadedBytes;
        const std::int64_t base = DownloadedSize;
        // Each attempt gets a fresh flag, so an observer left from an earlier one cannot mark it.
        // It must be in abandoned_ before the observer starts, which takes its copy from there.
        auto abandoned = std::make_shared<bool>(false);
        abandoned_ = abandoned;
        ZqPrefabSysUpdateMgr* observerHost = Instance ? Instance.get() : this;
        observerHost->startRoutine(ObserveDownloadStatusCor(download));
        co_await std::static_pointer_cast<AsyncOperation>(download);
        if (*abandoned) {
            // The observer gave it back and reported it; the chain stops here.
            IsDownloading = false;
            downloadFailed_ = true;
            co_return;
        }
        const bool failed = download->status() == OperationStatus::Failed;
        // Only bytes gained since the handle was obtained count. They are added to base, not to
        // the observer's running figure, which already holds them: base 1000, 200 at the start and
        // 700 at the end give 1500.
        if (!failed) DownloadedSize = base + download->downloadedBytes - ignored;
        cs->release(download);
        currentDownload_.reset();
        if (!failed) {
            failures = 0;
            ++i;
            continue;
        }
        if (needUpdateCBundleInfo) --_cBundleDownloadIndex;
        DownloadedSize = base;
        EngineLog::instance().error("ZqPrefabSysUpdateMgr: the download of group " + std::to_string(i) +
                                    " failed (" + download->error() + ")");
        // Only failures in a row count, since a success sets them back to 0. Below the limit the
        // chain waits a frame and repeats the group.
        if (++failures >= kGroupAttempts) {
            IsDownloading = false;
            downloadFailed_ = true;
            fail("group " + std::to_string(i) + " failed " + std::to_string(failures) +
                 " times in a row; the download ends");
            co_return;
        }
        co_await nextFrame();
    }
    // Groups passed over add nothing to the sum, so it is set to the total for a last full report.
    // The sizes are cleared after the done event; a TotalSize of 0 then makes
    // DownLoadCBundleBegin_Handler return at once.
    DownloadedSize = TotalSize;
    UpdateLoadingViewAndCBundleInfo(DownloadedSize, TotalSize);
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_DONE);
    TotalSize = 0;
    DownloadedSize = 0;
    IsDownloading = false;
}

// Polls one download every 0.2 s or so of real time, reports its bytes and gives it up on failure
// or a stall. The chain awaits the download itself; this routine ends on its own once the handle
// is released or done.
Routine ZqPrefabSysUpdateMgr::ObserveDownloadStatusCor(std::shared_ptr<DownloadOperation> download) {
    if (!download || download->released() || download->isDone()) co_return;
    const std::int64_t ignored = download->downloadedBytes;
    const std::int64_t base = DownloadedSize;
    std::int64_t last = DownloadedSize;
    double lastProgress = now();
    auto abandoned = abandoned_;
    for (;;) {
        if (download->released() || download->isDone()) co_return;
        DownloadedSize = base + download->downloadedBytes - ignored;
        UpdateLoadingViewAndCBundleInfo(DownloadedSize, TotalSize);
        const bool failed = download->status() == OperationStatus::Failed;
        if (failed || (DownloadedSize == last && now() - lastProgress >= kStallSeconds)) {
            // Set before the release, so that a chain still waiting reads true when it resumes and
            // leaves the handle and the sizes alone.
            if (abandoned) *abandoned = true;
            EngineLog::instance().error(std::string("ZqPrefabSysUpdateMgr: download abandoned (") +
                                        (failed ? "failed" : "no progress for 10 s") + ")");
            if (auto* cs = ContentSystem::current()) cs->release(download);
            if (currentDownload_ == download) currentDownload_.reset();
            bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH);
            if (auto* current = Instance.get()) current->ProcessDownloadFail();
            co_return;
        }
        // A change in the byte count restarts the stall clock, so a slow download that still gains
        // bytes is kept.
        if (DownloadedSize != last) lastProgress = now();
        last = DownloadedSize;
        co_await secondsRealtime(0.2f);
    }
}

void ZqPrefabSysUpdateMgr::ProcessDownloadFail() {
    if (_downloadCBundleCor.running()) {
        stopRoutine(_downloadCBundleCor);
        // The stopped step's download goes too, and with it its observer.
        if (auto* cs = ContentSystem::current(); cs && currentDownload_) cs->release(currentDownload_);
        currentDownload_.reset();
        // The stopped chain no longer reaches its own lines that clear this.
        IsDownloading = false;
    }
    _downloadCBundleCor = {};
    if (_cBundleDownloadIndex > 0) --_cBundleDownloadIndex;
}

void ZqPrefabSysUpdateMgr::DownLoadCBundleBegin_Handler() {
    if (TotalSize == 0 || DownloadedSize >= TotalSize) return;
    // A running chain is stopped first, so that two never share the index. The step back comes
    // before the index is read below, so the interrupted group is fetched again.
    if (_downloadCBundleCor.running()) ProcessDownloadFail();
    _downloadCBundleCor = startRoutine(DownloadDependenciesByConfigCor(
        _cBundleDownloadIndex, CBundleList, _splitCBundleDownloadList, false, true));
}

void ZqPrefabSysUpdateMgr::DownLoadCBundlePause_Handler() {
    _needUpdateCBundleInfo = false;
    // A pause gives the running group back and counts it as not fetched, so
    // that the next 1165 fetches it again rather than going past it.
    if (_downloadCBundleCor.running()) ProcessDownloadFail();
}

} // namespace zq
