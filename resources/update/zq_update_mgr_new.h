#pragma once
#include "core/controller/zq_base_controller.h"
#include "core/util/client_id_int_list.h"
#include "platform/engine/ref.h"
#include "platform/engine/settings.h"
#include "platform/net/http_client.h"
#include "resources/hotupdate/archive_commit.h"
#include "resources/hotupdate/archive_unpacker.h"
#include "resources/hotupdate/zip_update_step.h"
#include "resources/update/content_wait.h"
#include "resources/update/loading_text.h"
#include "resources/update/update_settings.h"
#include "resources/update/url_policy.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

namespace content {
class ContentOperation;
class DownloadOperation;
} // namespace content

// The start-up controller: brings the client from a cold start to the content
// stage through a chain of routines on this component (start-up file, client
// ids, consent and plug-ins, CDN entry file and server configuration, content
// address, version check), reporting every step only as events on the bus.
// Its state is class-wide so that the loading screen and the scripts can read
// it after the first scene is gone. Main thread only, except the pre-download
// answer, which may arrive on the update SDK's thread.
//
// Restart (event 1171) stops every routine of the chain and starts it again
// from its first step; class-wide fields keep their values until a stage
// overwrites them.
class ZqUpdateMgrNew : public ZqBaseController {
public:
    enum class UpdateModeEnum : std::int32_t { Normal = 1, LB = 2 };
    // Which content stage the chain hands over to.
    enum class ContentStage { ExtractResource, AddressableInit };

    const char* typeName() const override { return "ZqUpdateMgrNew"; }

    // The controller base's steps.
    void PreInit() override;
    void PostInit() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;
    void DoDestroy() override;

    // Class-wide fields, in declaration order; the scripts read and write them.
    static inline std::string IniFileName;
    static inline Ref<ZqUpdateMgrNew> Instance;
    static inline bool GreenMode = false;
    static inline bool ExtractBundle = false;
    static inline std::string StreamAssetsPath;
    static inline std::string PersistentPath;
    static inline std::string AddressableUpdateAddress;
    static inline std::string UpdateUrl;
    static inline std::string UpdateDetail;
    static inline std::string CurrentAppVersion;
    static inline std::string LatestAppVersion;
    static inline std::string UpdateMinAppVersion;
    static inline std::string CurrentResVersion;
    static inline std::string CatalogHashWithinApk;
    static inline std::string EnterConfigFileUrl;
    static inline std::string ClientId;
    static inline std::int32_t& ClientIdInt = ClientIdIntList::Obtained;
    static inline std::string AppId, GameId, CloudId;
    static inline bool IgnoreMaintenance = false;
    static inline std::string FBUrl, DCUrl, JumpUrl;
    static inline bool ShowFBBtn = false, ShowDCBtn = false, ShowJumpBtn = false;
    static inline std::string MaintenanceContent;
    static inline std::string ChannelId;
    // Groups "C", "D" and "E": none when the system configuration lacks the group.
    static inline std::optional<std::vector<std::string>> CBundleList;
    // Bytes left and done of the running download; 64-bit so that large
    // groups are never truncated (the scripts read them as numbers).
    static inline std::int64_t TotalSize = 0;
    static inline std::int64_t DownloadedSize = 0;
    static inline bool IsDownloading = false;
    static inline bool NeedReplaceAddressableUpdateAddress = false;
    static inline nlohmann::json ServerConfigJsonData;
    static inline bool IsStop = false;
    static inline bool ShowDownloadNotice = false;
    static inline bool LBPredownload = false;
    static inline std::string ServerAddress;
    static inline std::string ServerConfigFileName;
    static inline bool UseLocalServerSetting = false;
    static inline std::string CdnAddress;
    static inline nlohmann::json StreamingIniJsonData;
    static inline std::int32_t UpdateMode = 1;
    static inline nlohmann::json _versionConfig;
    static inline LoadingText LoadingTextInfo;
    static inline bool InterruptLoading = false;
    static inline std::vector<std::string> ABundleList;
    static inline std::optional<std::vector<std::string>> DBundleList, EBundleList;
    static inline std::vector<std::string> DownloadList;
    static inline std::int32_t DownloadIndex = 0;
    static inline bool SingleGroupIsDownloading = false;
    static inline bool ConfirmDownload = false;
    static inline bool _unzipSuccess = false;
    static inline std::string _streamingPathBundleGuid, _persistPathBundleGuid;
    static inline std::string _greenModeUpdateAddress;

    static constexpr const char* RootDir = "AB_Android";
    static constexpr const char* kServerSettingFileName = "ServerSetting.txt";
    static constexpr const char* kBundleGuidFileName = "StreamingBundleNames.guid";
    static constexpr const char* kPrivacyKey = "DomesticPrivacyAgreed";
    static constexpr const char* kOfferMarkKey = "manual_update_window_popped";

    // Class-wide operations.
    // -1, 0 or 1; throws VersionFormatError for a text of fewer than three
    // numeric parts.
    static int CompareVersion(const std::string& versionA, const std::string& versionB);
    // Copies the maintenance links and text of a channel entry; absent keys
    // keep their fields, links the platform may not open are refused.
    static void UpdateServerMaintenanceInfo(const nlohmann::json& jsonData);
    // One analytics event "GAME"/gaEventName with {gaPropName: "<gaPropParam>"}.
    static void GATrack(const std::string& gaEventName, const std::string& gaPropName,
                        std::int32_t gaPropParam);
    static std::string GetFileStreamingPath(const std::string& fileName) {
        return StreamAssetsPath + fileName;
    }
    static std::string GetFilePersistentPath(const std::string& fileName) {
        return PersistentPath + fileName;
    }
    // The content system's text hook: a downloaded catalog (".json" whose
    // address names "catalog") is stored compressed; anything that does not
    // inflate is kept as received.
    static std::string InflateCatalogText(const std::string& url, const std::string& received);
    // Puts InflateCatalogText on the current content system, when there is
    // one; done at creation and again before the hand-over, since the content
    // stage may make its system after this controller.
    static void InstallCatalogTextHook();
    // Keeps the packaged catalog and its hash as the content system's cached
    // copy of that catalog (the first run's extraction); the reason when it
    // cannot (no system, a damaged catalog, a cache that cannot be written),
    // else empty.
    static std::string StorePackagedCatalog(const std::string& catalogText, const std::string& hashText);

    // The engine's frame step: at most one queued unzip progress action.
    void update() override;

    // The chain's routines.
    Routine InitGame();
    Routine LoadPlugins();
    Routine AgreePrivacyCor();
    Routine GetAddressList();
    void GetAddressListInGreenMode();
    Routine WaitForWebRequest(std::shared_ptr<HttpOperation> asyncOperation, bool isNeedLoopWait,
                              float finishedRate, float selfRate);
    Routine ChangeOrientation(ScreenOrientation screenOrientation);

    // The content stages. A failure raises 1161 and the stage never goes on:
    // the loading screen's retry restarts the chain.
    Routine ExtractResourceCor();
    Routine ExtractCatalogAndHash();
    Routine CopyBundleFromStreamingAssetToPersistent();
    bool CopyFileFromAsset(const std::string& fileName);
    // The packaged file's bytes (FileUtils' read order) written whole to persistentPath + fileName.
    static bool CopyPackagedFile(const std::string& fileName, const std::string& persistentPath);
    Routine AddressableInitCor();
    Routine ConfirmCatalogIsLatest();
    Routine WaitForAsyncOperation(std::shared_ptr<content::ContentOperation> asyncOperationHandle);
    Routine
    WaitForAsyncOperationAndUpdateProgress(std::shared_ptr<content::ContentOperation> asyncOperationHandle,
                                           float finishedRate, float selfRate);
    Routine ConfirmLuaAndConfigUpdate();
    Routine ConfirmLuaUpdateByZip();
    Routine ConfirmConfigUpdateByZip();
    // Refreshes the Lua files from the content system by the index
    // "Lua/AllLuaFileNames" instead of a zip; the chain does not run it.
    Routine ConfirmLuaUpdateByBundle();

    // Bundle group downloads (sizes 64-bit inside).
    static void UpdateTotalDownloadSize();
    Routine DownloadDependenciesNew(bool needUpdateBundleDownloadInfo,
                                    bool needUpdateBundleDownloadInfoForLoadingView);
    Routine ObserveDownloadStatusCor(std::shared_ptr<content::DownloadOperation> handle);
    static void SplitDownloadList(const std::vector<std::string>& assetsList,
                                  std::vector<std::vector<std::string>>& processedList);
    void UpdateLoadingViewAndCBundleInfo(std::int64_t downloadedSize, std::int64_t totalSize);
    void ProcessDownloadFail();
    // Consecutive failures of one batch before the download ends with 1161.
    static constexpr int kBatchAttempts = 3;
    static constexpr double kStallSeconds = 10.0;

    // Called after the Lua or configuration archive replaced its folder, so
    // that the new scripts and tables are taken into use (the app restarts
    // the Lua host; the tables are loaded again by default). Within
    // ConfirmLuaAndConfigUpdate both archives are staged, then put in place
    // together, and the sinks run after that: the tables' first.
    void SetScriptsReplacedSink(std::function<void()> sink) { scriptsReplaced_ = std::move(sink); }
    void SetTablesReplacedSink(std::function<void()> sink) { tablesReplaced_ = std::move(sink); }
    // Tests: runs on the unzip worker between unpacking and the swap.
    void SetUnzipHook(ArchiveUnpacker::WorkerHook hook) { unzipHook_ = std::move(hook); }
    // Called with the name of each step of the archive pair once it is done:
    // "Lua staged" (between the two archive steps) and the commit's steps
    // (ArchiveCommit::StepHook), so that a test can stop the client there.
    void SetUpdateStepHook(ArchiveCommit::StepHook hook) { updateStepHook_ = std::move(hook); }
    ArchiveUnpacker& unpacker();
    // The folder where the content system keeps catalogs it has cached ("catalogs/" of its cache).
    static std::string CatalogCacheFolder();

    // Event handlers.
    void AppStartUpdate_Handler();
    void DownLoadCBundleBegin_Handler();
    void DownLoadCBundlePause_Handler();
    void RestartLoading_Handler();
    void AgreeDomesticPrivacyHandler();

    // The content stages come with the content system; until one is set the
    // hand-over only logs which stage would start.
    void SetContentStage(std::function<Routine(ContentStage)> starter) { contentStage_ = std::move(starter); }
    // The announcement board's CDN folder.
    void SetCdnRootAddressSink(std::function<void(const std::string&)> sink) { cdnSink_ = std::move(sink); }

    // The build's settings (read from the package on first use); tests set their own.
    static const UpdateSettings& Settings();
    static void SetSettings(UpdateSettings settings);
    UrlPolicy Policy() const;

    HttpClient& http() { return *http_; }
    bool privacyAgreed() const { return _privacyAgreed; }

    // Tests: every class-wide field back to its value at start-up.
    static void ResetForTests();

private:
    struct AwaitedText {
        bool ok = false;
        std::string text;
    };
    std::shared_ptr<HttpOperation> get(const std::string& url);
    // Requests a CDN file under the stage's real-time limit; logs the waiting
    // line once. ok false after a failure or the limit.
    Routine awaitCdnFile(std::string url, const char* waitingLine, AwaitedText* out);
    Routine versionCheck(std::string channelEntryKey);
    Routine waitForever();
    // The content waits' shared part: the clock, the failure lines.
    ContentWait contentWait(const char* name);
    void handOver();
    // One log line and event 1161(-1): the stage cannot go on.
    void failStage(const std::string& why);
    bool persistentFileExists(const std::string& name) const;
    double now() const;

    // One archive step: three hash texts, the download, the unzip; true when
    // the folder was replaced. A failure raises 1161 and never returns.
    Routine confirmZipUpdate(const ZipUpdateStep& step, bool* replaced);
    // Unpacks bytes through the worker once no other unzip runs; result in *out.
    Routine unzipBytes(UnzipJob job, std::vector<std::uint8_t> bytes, UnzipResult* out);
    void progress(float bar, const std::string& text);
    // One download of some keys with its observer; *outcome 0 done, 1 failed, 2 abandoned.
    Routine downloadPart(std::vector<std::string> keys, bool video, std::int64_t* base, int* outcome);
    void reportDownloadFailure(const std::string& what);
    // Set when a download ended in failure: the start-up chain stops there.
    bool downloadFailed_ = false;

    // Puts the staged folders in place with their hash texts; false (and 1161) when it cannot.
    bool commitStaged();
    // Drops what the pair staged (a stopped stage keeps no half update).
    void dropStaged();
    // Drops what the pair staged, then one log line and 1161(-1).
    void failPair(const std::string& why);
    void handOverScripts();
    void handOverTables();
    void updateStep(std::string_view name);

    std::function<void()> scriptsReplaced_;
    // ConfirmLuaAndConfigUpdate runs; the commit and the hand-over wait for its end.
    bool inLuaAndConfig_ = false;
    // The folders unpacked and waiting for the commit.
    std::vector<StagedFolder> staged_;
    std::function<void()> tablesReplaced_;
    ArchiveUnpacker::WorkerHook unzipHook_;
    ArchiveCommit::StepHook updateStepHook_;
    std::unique_ptr<ArchiveUnpacker> unpacker_;
    bool _needUpdateBundleDownloadInfo = false;
    bool _needUpdateBundleDownloadInfoForLoadingView = false;
    std::vector<std::vector<std::string>> _splitDownloadList;
    RoutineHandle _downloadBundleCor;
    // Set by the observer when it abandons the awaited download.
    std::shared_ptr<bool> abandoned_;
    // The background download's routine is running this very moment.
    bool inDownloadCor_ = false;

    bool _privacyAgreed = false;
    std::unique_ptr<HttpClient> http_;
    std::function<Routine(ContentStage)> contentStage_;
    std::function<void(const std::string&)> cdnSink_;
    // Each run of the chain has its own number; an answer for an older run is dropped.
    std::uint64_t run_ = 0;
};

} // namespace zq
