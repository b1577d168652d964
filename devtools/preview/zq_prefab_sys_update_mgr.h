#pragma once
#include "core/controller/zq_base_controller.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/net/http_client.h"
#include "resources/update/content_wait.h"
#include "resources/update/loading_text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

namespace content {
class ContentOperation;
class DownloadOperation;
} // namespace content

// The preview client's content-update controller: reads the packaged
// start-up file "Ini.txt", takes the client ids, points the content system
// at the desktop tool's content server, unpacks the packaged catalog and
// bundles on a first run, then loads the tool's catalog, writes the Lua
// files it delivers, downloads the groups "A1", "A2" and "B", prepares "C"
// and ends with 9002 and 9004. It reports only through events and its
// class-wide fields, which the scripts read and write; the entry component
// adds it on 9001 and destroys it on 9002. Main thread only.
//
// A step that cannot go on logs one line and sends 1161; the chain then
// waits for 1171 (the loading screen's retry), which starts it again.
class ZqPrefabSysUpdateMgr : public ZqBaseController {
public:
    const char* typeName() const override { return "ZqPrefabSysUpdateMgr"; }

    void PreInit() override;
    void PostInit() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;
    void DoDestroy() override;

    // Class-wide fields, in declaration order; the scripts read and write them.
    static inline Ref<ZqPrefabSysUpdateMgr> Instance;
    static inline bool GreenMode = false;
    static inline std::string StreamAssetsPath;
    static inline std::string PersistentPath;
    static inline std::string AddressableUpdateAddress;
    static inline std::optional<std::string> UpdateUrl;
    static inline std::string UpdateDetail;
    static inline std::string CurrentAppVersion;
    static inline std::string LatestAppVersion;
    static inline std::string UpdateMinAppVersion;
    static inline std::string CurrentResVersion;
    static inline std::string CatalogHashWithinApk;
    static inline std::string GetConfigUrl;
    static inline std::string GetServerStopConfigUrl;
    static inline std::string FBUrl, DCUrl;
    static inline bool ShowFBBtn = false, ShowDCBtn = false;
    static inline std::string ChannelId;
    static inline std::vector<std::string> CBundleList;
    // 64-bit, so that a group over 2^31 bytes is counted whole.
    static inline std::int64_t TotalSize = 0;
    static inline std::int64_t DownloadedSize = 0;
    static inline bool IsDownloading = false;
    static inline bool NeedReplaceAddressableUpdateAddress = false;
    static inline LoadingText LoadingTextInfo;
    static inline std::string ClientId;
    static inline std::int32_t ClientIdInt = 0;

    static constexpr const char* kIniFileName = "Ini.txt";
    static constexpr const char* kLuaListKey = "Lua/AllLuaFileNames";
    // Real-time limit of a download without progress.
    static constexpr double kStallSeconds = 10.0;
    // Consecutive failures of one group before the download gives up with 1161.
    static constexpr int kGroupAttempts = 3;

    // Class-wide operations for the scripts.
    // Sets the two support pages from {"fb": {"url", "open"}, "dc": {...}};
    // links the platform may not open are refused with one line.
    static void UpdateServerMaintenanceInfo(const std::string& jsonStr);
    // -1 when versionA is none; else first part x 100000 + second part of
    // each, compared. Throws VersionFormatError for a text of fewer than two
    // numeric parts.
    static int CompareVersion(const std::optional<std::string>& versionA, const std::string& versionB);
    // Appends the keys in groups of the content configuration's MeanwhileDownloadCount.
    static void SplitDownloadList(const std::vector<std::string>& assetsList,
                                  std::vector<std::vector<std::string>>& processedList);
    // The host the content address is made of: a host name or an IP literal,
    // nothing else (no scheme, port, path, user or blank).
    static bool IsToolHost(std::string_view host);

    // The chain.
    Routine InitGame();
    void GetAddressListInGreenMode();
    Routine ExtractResourceCor();
    Routine ExtractCatalogAndHash();
    Routine CopyBundleFromStreamingAssetToPersistent();
    bool CopyFileFromAsset(const std::string& name);
    Routine AddressableInitCor();
    Routine ConfirmCatalogIsLatest();
    Routine ConfirmLuaUpdate();
    Routine WaitForAsyncOperation(std::shared_ptr<content::ContentOperation> operation);
    Routine WaitForAsyncOperationAndUpdateProgress(std::shared_ptr<content::ContentOperation> operation,
                                                   float finishedRate, float selfRate);
    Routine DownloadDependenciesByConfigCor(std::int32_t startIndex, std::vector<std::string> originalList,
                                            std::vector<std::vector<std::string>> splitedList,
                                            bool needUpdateLoadingView, bool needUpdateCBundleInfo);
    Routine ObserveDownloadStatusCor(std::shared_ptr<content::DownloadOperation> download);
    void UpdateLoadingViewAndCBundleInfo(std::int64_t downloadedSize, std::int64_t totalSize);
    void ProcessDownloadFail();

    // Event handlers.
    void AppStartUpdate_Handler();
    void DownLoadCBundleBegin_Handler();
    void DownLoadCBundlePause_Handler();
    void RestartLoading_Handler();

    // Group "C" as prepared at the end of the chain (tests and the scripts' view).
    static std::int32_t cBundleDownloadIndex() { return _cBundleDownloadIndex; }
    static const std::vector<std::vector<std::string>>& splitCBundleDownloadList() {
        return _splitCBundleDownloadList;
    }
    bool cDownloadRunning() const { return _downloadCBundleCor.running(); }

    HttpClient& http() { return *http_; }

    // Tests: every class-wide field back to its value at start-up.
    static void ResetForTests();

private:
    static inline std::int32_t _cBundleDownloadIndex = 0;
    static inline std::vector<std::vector<std::string>> _splitCBundleDownloadList;
    static inline bool _needUpdateCBundleInfo = false;
    static inline bool _needUpdateLoadingView = false;
    RoutineHandle _downloadCBundleCor;

    std::shared_ptr<HttpOperation> get(const std::string& url);
    double now() const;
    // One line and 1161; the caller's step goes no further.
    void fail(const std::string& why);
    Routine halt();
    ContentWait contentWait();
    bool persistentFileExists(const std::string& name) const;
    // The client ids: each request ends with the SDK's answer or, after the
    // settings' time-out, with the built-in id and one warning.
    Routine awaitClientIds();

    // The packaged bundle names of "StreamingBundleNames.json": plain names
    // only (others skipped with a warning), each once; none without the list.
    Routine readBundleNames(std::vector<std::string>* out);

    std::unique_ptr<HttpClient> http_;
    // The group download running now; given back by whichever of its step
    // and its observer ends it first (the content system gives back once).
    std::shared_ptr<content::DownloadOperation> currentDownload_;
    // A group download gave up: the chain halts there.
    bool downloadFailed_ = false;
    // Set by the observer when it gave up the download the step waits on.
    std::shared_ptr<bool> abandoned_;
    // Each run of the chain has its own number; an answer for an older run is dropped.
    std::uint64_t run_ = 0;
};

} // namespace zq
