/*
 * Runs the start-up chain of the update: packaged start-up file, SDK ids, check of leftover
 * content, consent and plug-ins, server configuration, speed test, version check, then the
 * hand-over to the content stage. PreInit must come first because it makes the HTTP client that
 * InitGame uses; PostInit then starts InitGame. The results go into class-wide fields that later
 * steps read, while the screens hear of progress and failure through bus events. A failed step
 * reports itself and ends its routine, and RestartLoading_Handler begins the chain again from the
 * start. Green mode skips the CDN files, the speed test and the version check.
 */
#include "resources/update/zq_update_mgr_new.h"

#include "platform/base/file_text.h"

#include "core/controller/game_config.h"
#include "core/debug/zq_debug.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/events/zq_none_handler_rows.h"
#include "core/language/language_config.h"
#include "core/util/json_util.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/codec/zq_zlib_util.h"
#include "resources/storage/zq_storage_tool.h"
#include "resources/update/app_version.h"
#include "resources/update/json_text.h"
#include "resources/update/loading_events.h"
#include "resources/update/maintenance_link.h"
#include "resources/update/server_config.h"
#include "resources/update/server_setting_file.h"
#include "resources/update/speed_test_choice.h"
#include "resources/update/startup_file.h"
#include "resources/update/update_file_error.h"
#include "resources/update/zq_loading_plugins.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_adapter.h"
#include "sdk/sdk_agent.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zq {

namespace fs = std::filesystem;
using PXSDK::SDKAgent;
namespace GAEventType = ZqFw::GAEventType;
namespace GAEventPropType = ZqFw::GAEventPropType;
namespace GAParamsType = ZqFw::GAParamsType;

namespace {

// The slot is a function-local static, so it is built at its first use whatever the order of
// static initialisation. Empty means that nothing has been loaded or set yet.
std::optional<UpdateSettings>& settingsSlot() {
    static std::optional<UpdateSettings> s;
    return s;
}

void info(std::string_view line) { EngineLog::instance().info(line); }
void error(std::string_view line) { EngineLog::instance().error(line); }
void warning(std::string_view line) { EngineLog::instance().warning(line); }

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }

void loadingStep(std::int32_t step) {
    ZqUpdateMgrNew::GATrack(GAEventType::GA_LOADING_UPDATE_SUCCESS, GAEventPropType::LOADING_UPDATE_SUCCESS,
                            step);
}

std::optional<std::string> readLocalText(const fs::path& p) { return readFileText(p.string()); }

// The pre-download answer: the code is stored before the mark, so the main
// thread that sees the mark (acquire) sees the code.
struct PreDownloadAnswer {
    std::atomic<int> code{0};
    std::atomic<bool> received{false};
};

} // namespace

// ---- settings, policy, class-wide operations ----

const UpdateSettings& ZqUpdateMgrNew::Settings() {
    // The package is read at the first call that finds the slot empty. Calling SetSettings before
    // that avoids the read altogether. The returned reference points into the slot, so a later
    // SetSettings changes what it shows.
    auto& s = settingsSlot();
    if (!s) s = UpdateSettings::LoadFromPackage();
    return *s;
}

void ZqUpdateMgrNew::SetSettings(UpdateSettings settings) { settingsSlot() = std::move(settings); }

// Built anew from the current settings at each call, so changed settings count from the next call
// on. The HTTP client is different: it keeps the schemes it was given in PreInit.
UrlPolicy ZqUpdateMgrNew::Policy() const {
    return UrlPolicy(Settings().openableSchemes, Settings().allowHttpContent);
}

// versionCheck relies on the sign: -1 means versionA is older than versionB. It also expects an
// exception for text that cannot be read as a version.
int ZqUpdateMgrNew::CompareVersion(const std::string& versionA, const std::string& versionB) {
    return AppVersion::Compare(versionA, versionB);
}

// The parts are read independently, so a missing "fb" is logged and the others are still taken. A
// missing "jump" is not logged, and a missing "maintenance_content" leaves the earlier text in
// place. Anything but a JSON object changes nothing.
void ZqUpdateMgrNew::UpdateServerMaintenanceInfo(const nlohmann::json& jsonData) {
    const UrlPolicy policy(Settings().openableSchemes, Settings().allowHttpContent);
    constexpr const char* who = "UpdateServerMaintenanceInfo";
    if (!jsonData.is_object()) return;
    if (!ReadMaintenanceLink(jsonData, "fb", policy, who, FBUrl, ShowFBBtn))
        error("UpdateServerMaintenanceInfo: the channel entry lacks \"fb\"");
    if (!ReadMaintenanceLink(jsonData, "dc", policy, who, DCUrl, ShowDCBtn))
        error("UpdateServerMaintenanceInfo: the channel entry lacks \"dc\"");
    ReadMaintenanceLink(jsonData, "jump", policy, who, JumpUrl, ShowJumpBtn);
    if (auto m = jsonTextAt(jsonData, "maintenance_content")) MaintenanceContent = *m;
}

void ZqUpdateMgrNew::GATrack(const std::string& gaEventName, const std::string& gaPropName,
                             std::int32_t gaPropParam) {
    PXSDK::GASDK::ParamsBuilder params;
    params.Append(gaPropName, std::to_string(gaPropParam));
    SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, gaEventName, &params);
}

// The URL decides whether inflating is tried at all: it must contain both "catalog" and ".json". A
// body that does not inflate comes back as received, so a catalog served as plain JSON passes
// through unchanged.
std::string ZqUpdateMgrNew::InflateCatalogText(const std::string& url, const std::string& received) {
    if (url.find("catalog") == std::string::npos || url.find(".json") == std::string::npos) return received;
    try {
        // The bytes come from the network: a catalog inflating past this is refused, not held in memory.
        constexpr std::size_t kCatalogInflateLimit = std::size_t{64} << 20;
        // The limit is 64 << 20, or 67,108,864 bytes of output. Going past it ends in the catch
        // below like other inflate errors, and the caller gets the received bytes.
        auto bytes = ZqZLibUtil::deCompressBytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(received.data()),
                                          received.size()),
            kCatalogInflateLimit);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return received;
    }
}

// Does nothing while there is no current content system. That is why PreInit calls it and handOver
// calls it again just before the content stage: a system created in between still gets the hook.
// Installing it twice merely assigns an equal function again.
void ZqUpdateMgrNew::InstallCatalogTextHook() {
    if (content::ContentSystem* cs = content::ContentSystem::current())
        cs->catalogTextTransform = [](const std::string& url, std::string text) {
            return InflateCatalogText(url, text);
        };
}

// Puts the class-wide fields back to their starting values, so a test does not see what an earlier
// one left. A new class-wide field has to be added here too. UpdateMode goes back to 1, not 0.
void ZqUpdateMgrNew::ResetForTests() {
    IniFileName.clear();
    GameConfig::platformType = {};
    Instance = nullptr;
    GreenMode = ExtractBundle = false;
    StreamAssetsPath.clear();
    PersistentPath.clear();
    AddressableUpdateAddress.clear();
    UpdateUrl.clear();
    UpdateDetail.clear();
    CurrentAppVersion.clear();
    LatestAppVersion.clear();
    UpdateMinAppVersion.clear();
    CurrentResVersion.clear();
    CatalogHashWithinApk.clear();
    EnterConfigFileUrl.clear();
    ClientId.clear();
    ClientIdInt = 0;
    AppId.clear();
    GameId.clear();
    CloudId.clear();
    IgnoreMaintenance = false;
    FBUrl.clear();
    DCUrl.clear();
    JumpUrl.clear();
    ShowFBBtn = ShowDCBtn = ShowJumpBtn = false;
    MaintenanceContent.clear();
    ChannelId.clear();
    CBundleList.reset();
    TotalSize = DownloadedSize = 0;
    IsDownloading = false;
    NeedReplaceAddressableUpdateAddress = false;
    ServerConfigJsonData = nullptr;
    IsStop = ShowDownloadNotice = LBPredownload = false;
    ServerAddress.clear();
    ServerConfigFileName.clear();
    UseLocalServerSetting = false;
    CdnAddress.clear();
    StreamingIniJsonData = nullptr;
    UpdateMode = 1;
    _versionConfig = nullptr;
    LoadingTextInfo = {};
    InterruptLoading = false;
    ABundleList.clear();
    DBundleList.reset();
    EBundleList.reset();
    DownloadList.clear();
    DownloadIndex = 0;
    SingleGroupIsDownloading = ConfirmDownload = false;
    _unzipSuccess = false;
    _streamingPathBundleGuid.clear();
    _persistPathBundleGuid.clear();
    _greenModeUpdateAddress.clear();
    // With the slot empty, the next Settings() call loads from the package again.
    settingsSlot().reset();
}

// ---- lifecycle ----

void ZqUpdateMgrNew::DoDestroy() {
    // Gives up the shared pointer only if it still points here, so destroying an older object does
    // not unhook a newer one.
    if (Instance.get() == this) Instance = nullptr;
}

void ZqUpdateMgrNew::PreInit() {
    IniFileName = "IniDomestic.txt";
    Instance = this;
    auto& screen = Engine::current().screen();
    // The orientation itself changes 0.1 seconds later in the routine, by which time the four
    // flags below are set and leave upright portrait as the one permitted direction.
    startRoutine(ChangeOrientation(ScreenOrientation::AutoRotation));
    screen.autorotateToLandscapeLeft = false;
    screen.autorotateToLandscapeRight = false;
    screen.autorotateToPortrait = true;
    screen.autorotateToPortraitUpsideDown = false;
    InstallCatalogTextHook();
    HttpSettings httpSettings;
    // This reads the settings, so SetSettings has to be called before PreInit if it is to affect
    // the schemes the client accepts.
    httpSettings.schemes = Policy().ContentSchemes();
    http_ = std::make_unique<HttpClient>(Engine::current(), httpSettings);
    _unzipSuccess = true;
}

void ZqUpdateMgrNew::PostInit() {
    try {
        // A failure to remove the splash is logged and goes no further: loading must still start.
        SDKAgent::RemoveSplash();
    } catch (const std::exception& e) {
        error(std::string("ZqUpdateMgrNew: RemoveSplash: ") + e.what());
    }
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
    startRoutine(InitGame());
}

namespace {
using U = ZqUpdateMgrNew;
// One table serves both RegisterEvent and UnregisterEvent, so a row added here is also taken back.
constexpr NoneHandlerRow<U> kHandlers[] = {
    {ZqEventType::RG_CORE_APP_UPDATE_START, &U::AppStartUpdate_Handler},
    {ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN, &U::DownLoadCBundleBegin_Handler},
    {ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_PAUSE, &U::DownLoadCBundlePause_Handler},
    {ZqEventType::RG_CORE_RESTART_LOADING, &U::RestartLoading_Handler},
    {ZqEventType::RG_CORE_DOMESTIC_PRIVACY_AGREE, &U::AgreeDomesticPrivacyHandler},
};
} // namespace

void ZqUpdateMgrNew::RegisterEvent() { RegisterNoneHandlers<U>(this, kHandlers); }
void ZqUpdateMgrNew::UnregisterEvent() { UnregisterNoneHandlers<U>(this, kHandlers); }

// ---- handlers ----

void ZqUpdateMgrNew::AppStartUpdate_Handler() {
    // Channels other than "GP" and "AS" report no step, but the update page is opened for them as
    // well.
    if (ChannelId == "GP") loadingStep(GAParamsType::FULL_UPDATE_GOOGLEPLAY_SUCCESS);
    else if (ChannelId == "AS") loadingStep(GAParamsType::FULL_UPDATE_APPSTORE_SUCCESS);
    Policy().OpenPage(UpdateUrl, "AppStartUpdate", "update page");
}

// The background group download: the scripts fill DownloadList, ask for its
// size and raise 1165; 1166 pauses it, and the next 1165 goes on at DownloadIndex.
void ZqUpdateMgrNew::DownLoadCBundleBegin_Handler() {
    // Nothing is started before a size is known or once everything is fetched. With TotalSize 100
    // and DownloadedSize 100 the call returns; with 40 it goes on.
    if (TotalSize == 0 || DownloadedSize >= TotalSize) return;
    // A handle still held here belongs to an earlier download that was not paused, so it is dealt
    // with before a second routine starts. Pausing empties the handle, and a resume therefore
    // skips this call.
    if (_downloadBundleCor) ProcessDownloadFail();
    downloadFailed_ = false;
    _downloadBundleCor = startRoutine(DownloadDependenciesNew(true, false));
}

// Stops the routine and empties its handle but leaves DownloadIndex and DownloadedSize alone,
// since the next begin event continues from them.
void ZqUpdateMgrNew::DownLoadCBundlePause_Handler() {
    _needUpdateBundleDownloadInfo = false;
    if (_downloadBundleCor) stopRoutine(_downloadBundleCor);
    _downloadBundleCor = {};
    IsDownloading = false;
}

void ZqUpdateMgrNew::RestartLoading_Handler() {
    stopAllRoutines();
    // SDK callbacks are not routines, so stopAllRoutines does not reach them. Raising run_ makes
    // those of the stopped run fail their comparison and be dropped. InitGame raises it once more,
    // which does no harm because only the difference matters.
    ++run_;
    startRoutine(InitGame());
}

// AgreePrivacyCor looks at this flag once a frame and goes on when it is set.
void ZqUpdateMgrNew::AgreeDomesticPrivacyHandler() { _privacyAgreed = true; }

// ---- helpers ----

double ZqUpdateMgrNew::now() const { return Engine::current().realtimeSinceStartup(); }

std::shared_ptr<HttpOperation> ZqUpdateMgrNew::get(const std::string& url) {
    return http_->send(HttpRequest::Get(url, http_->settings()));
}

// The error_code form turns a file system error into false instead of an exception. The name is
// appended to PersistentPath without a separator, so the path has to end with one.
bool ZqUpdateMgrNew::persistentFileExists(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(PersistentPath + name), ec);
}

// Logs the reason and tells the screens, but does not stop anything itself: the caller has to
// return right after it, as the callers here do.
void ZqUpdateMgrNew::failStage(const std::string& why) {
    error(why);
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
}

// Parks the routine that awaits it, so the steps after it are not reached. stopAllRoutines, as in
// RestartLoading_Handler, is what ends such a wait.
Routine ZqUpdateMgrNew::waitForever() {
    co_await until([] { return false; });
}

Routine ZqUpdateMgrNew::ChangeOrientation(ScreenOrientation screenOrientation) {
    co_await seconds(0.1f);
    Engine::current().screen().orientation = screenOrientation;
}

// ---- InitGame ----

Routine ZqUpdateMgrNew::InitGame() {
    // The number of this run. The SDK callbacks below carry a copy and compare it with run_ when
    // they answer.
    const std::uint64_t run = ++run_;
    // Shared ownership matters because an SDK callback can outlive this routine: if the routine is
    // stopped, the callback still holds a valid flag to write to.
    auto idArrived = std::make_shared<bool>(false);
    Ref<ZqUpdateMgrNew> self(this);

    // 1-3: the start of loading with its first hint and an empty progress line.
    info("InitGame start !");
    loadingStep(GAParamsType::ENTER_GAME_UPDATE);
    LoadingEvents::Start(LoadingTextInfo, "InitGame");

    // 4-5: the packaged start-up file.
    StreamAssetsPath = ZqUtil::GetStreamAssetsPath();
    // This comes before the first request because the later steps build their file names from
    // PersistentPath.
    try {
        PersistentPath = ZqUtil::GetPersistentPath();
    } catch (const std::exception& e) {
        // Nothing of the update can be kept: the stage stops before it asks for anything.
        failStage(std::string("InitGame: the persistent folder cannot be written: ") + e.what());
        co_return;
    }
    const std::string iniPath = StreamAssetsPath + IniFileName;
    info("InitGame start iniPath: " + iniPath);
    auto iniOp = get(iniPath);
    co_await waitFor(iniOp);
    const std::string iniText = iniOp->request()->text();
    info("InitGame start IniJson: " + iniText);
    std::optional<StartupFile> ini;
    try {
        // A failed read is thrown so that it takes the same way out as a file that does not parse:
        // one failStage call, and no field below is changed.
        if (!iniOp->request()->isSuccess()) throw UpdateFileError("the start-up file could not be read");
        ini = StartupFile::Parse(iniText);
    } catch (const std::exception& e) {
        failStage(std::string("InitGame: ") + e.what());
        co_return;
    }
    // The whole document is kept because GetAddressList later reads "cdn_address" and
    // "enter_config" from it.
    StreamingIniJsonData = ini->document;
    CurrentAppVersion = ini->appVersion;
    CatalogHashWithinApk = ini->catalogHash.value_or("");
    // The switch is on for exactly 1; 0 or another number leaves it off. GreenMode below follows
    // the same rule.
    ExtractBundle = ini->extractBundle == 1;
    _greenModeUpdateAddress = ini->greenModeUpdateAddress.value_or("");
    GreenMode = ini->greenMode == 1;
    ZqDebug::ApplyStartupSwitches(ini->logConsole, ini->logFile);
    if (ini->platformType) GameConfig::platformType = static_cast<LoginPlatformType>(*ini->platformType);
    ChannelId = ini->channelId;

    // 6: the five ids, one after the other.
    info("InitGame BeginGetClientId");
    // A device without the native SDK (another platform, a package without
    // it) never answers: waiting would end in a time-out reported as an
    // unreachable network. Say what it is, once, and stop here.
    if (!SDKFramework::SDKAdapter::ready()) {
        warning("InitGame: platform " + Engine::current().application().platform +
                " has no SDK bridge to answer the client ids; the start-up chain ends here");
        co_return;
    }
    const double idLimit = Settings().idTimeoutSeconds;
    // The ids are asked strictly one at a time because they share one arrival flag. It is lowered
    // before each request, so an answer that arrives during the call itself is not lost.
    for (int which = 0; which < 5; ++which) {
        *idArrived = false;
        // Wraps a small store function into an SDK callback that first checks the run, then stores
        // the value, then raises the flag. The value is auto because ClientIdInt arrives as an int
        // and the others as strings.
        auto accept = [self, run, idArrived](auto store) {
            return [self, run, idArrived, store](auto value) {
                if (!self || self->run_ != run) return; // an answer for a run that was restarted
                store(value);
                *idArrived = true;
            };
        };
        switch (which) {
        case 0:
            SDKAgent::GetClientId(accept([](const std::string& v) { ClientId = v; }));
            break;
        case 1:
            SDKAgent::GetClientIdInt(accept([](int v) {
                ClientIdInt = v;
                // Sent from inside the callback, after ClientIdInt is stored, so a listener can
                // already read the number.
                ZqEventMgr::Instance().SendEvent(ZqEventType::GET_CLIENT_ID_SUCCESS);
            }));
            break;
        case 2:
            SDKAgent::GetAppId(accept([](const std::string& v) { AppId = v; }));
            break;
        case 3:
            SDKAgent::GetGameId(accept([](const std::string& v) { GameId = v; }));
            break;
        default:
            SDKAgent::GetCloudId(accept([](const std::string& v) { CloudId = v; }));
            break;
        }
        const double asked = now();
        while (!*idArrived) {
            // A limit of 0 or less means waiting without end. With a limit of 10, an answer at
            // exactly 10 seconds is still accepted because the test is "greater than". The message
            // counts from 1, so which == 0 is reported as id 1.
            if (idLimit > 0 && now() - asked > idLimit) {
                failStage("InitGame GetClientId: the SDK gave no answer for id " + std::to_string(which + 1) +
                          " in " + std::to_string(static_cast<int>(idLimit)) + " s");
                co_return;
            }
            co_await nextFrame();
        }
    }
    info("InitGame EndGetClientId");

    // 7: bundle-list guids.
    std::optional<std::string> streamingGuid, persistGuid;
    // The two guids stay empty optionals unless they are fetched. An absent persistent guid file
    // thus differs from one holding empty text, and step 8 counts the absent one as stale.
    if (ExtractBundle) {
        auto op = get(StreamAssetsPath + kBundleGuidFileName);
        co_await waitFor(op);
        streamingGuid = op->request()->text();
        _streamingPathBundleGuid = *streamingGuid;
        _persistPathBundleGuid.clear();
        if (persistentFileExists(kBundleGuidFileName)) {
            auto pop = get("file://" + PersistentPath + kBundleGuidFileName);
            co_await waitFor(pop);
            persistGuid = pop->request()->text();
            _persistPathBundleGuid = *persistGuid;
        }
    }

    // 8: content an earlier installation left behind.
    if (persistentFileExists(IniFileName)) {
        auto op = get("file://" + PersistentPath + IniFileName);
        co_await waitFor(op);
        // A copy that exists but cannot be fetched stops the chain, whereas one that is fetched
        // but does not parse is treated as stale and removed.
        if (!op->request()->isSuccess()) {
            failStage("InitGame: the persistent start-up file could not be read");
            co_return;
        }
        std::optional<std::string> persistentHash;
        bool readable = true;
        try {
            persistentHash = StartupFile::CatalogHashOf(op->request()->text());
        } catch (const std::exception& e) {
            // An unreadable copy cannot belong to this package: it goes like a stale one.
            error(std::string("InitGame: ") + e.what());
            readable = false;
        }
        // The copy is kept only if its hash equals the package's and, with ExtractBundle on, both
        // guids are present and equal. Hashes "a1" and "a1" with ExtractBundle off keep it; with
        // ExtractBundle on and no persistent guid it is stale. Two absent hashes count as equal.
        bool stale = !readable || persistentHash != ini->catalogHash ||
                     (ExtractBundle && (!streamingGuid || !persistGuid || *streamingGuid != *persistGuid));
        if (stale) {
            std::error_code ec;
            // Removing this file is what makes handOver choose the extraction, because that choice
            // rests on whether the file exists. The error code keeps a failed removal from
            // throwing out of the routine.
            fs::remove(PersistentPath + IniFileName, ec);
            fs::remove(PersistentPath + "Lua/AllLuaFileNames", ec);
            fs::remove(PersistentPath + kBundleGuidFileName, ec);
            info("InitGame: the persistent content is stale; the first-run extraction runs again");
        }
    }

    // 9: the local server override.
    ServerConfigFileName.clear();
    UseLocalServerSetting = false;
    if (auto text = readLocalText(PersistentPath + kServerSettingFileName)) {
        if (auto setting = ServerSettingFile::Parse(*text)) {
            IgnoreMaintenance = setting->ignoreMaintenance;
            ServerConfigFileName = setting->configFileName;
            UseLocalServerSetting = true;
        } else {
            info("InitGame: ServerSetting.txt has no lines; ignored");
        }
    }

    // 10: consent, then the plug-ins.
    if (Settings().consentBeforePlugins) co_await AgreePrivacyCor();
    co_await LoadPlugins();

    // 11: the server configuration stage.
    if (GreenMode) {
        info("InitGame GetAddressListInGreenMode !");
        GetAddressListInGreenMode();
    } else {
        info("InitGame GetAddressList !");
        startRoutine(GetAddressList());
    }
}

// ---- consent and plug-ins ----

Routine ZqUpdateMgrNew::AgreePrivacyCor() {
    // Consent given in an earlier session is stored as 1; then neither the window nor the waiting
    // is needed and the SDK starts at once.
    if (ZqStorageTool::GetInt(kPrivacyKey, 0) == 1) {
        SDKAgent::InitSDK();
        co_return;
    }
    // Cleared before the event, not after it: a listener may answer while SendEvent is still
    // running, and that answer must survive.
    _privacyAgreed = false;
    loadingStep(GAParamsType::DOMESTIC_SHOW_PRIVACY_WINDOW);
    bus().SendEvent(ZqEventType::RG_CORE_SHOW_DOMESTIC_PRIVACY);
    if (!_privacyAgreed) info("InitGame AgreePrivacyCor failed !");
    while (!_privacyAgreed) co_await nextFrame();
    co_await seconds(1.5f);
    SDKAgent::AgreePrivacy();
    // The consent is stored and saved before InitSDK, so it is not asked for again even if the SDK
    // start fails.
    ZqStorageTool::SetInt(kPrivacyKey, 1);
    ZqStorageTool::SaveData();
    SDKAgent::InitSDK();
}

// The waits set the order: the domestic edition pauses 1.5 seconds before LBAgreePrivacy, and a
// frame passes between InitBugly and LoadBugly.
Routine ZqUpdateMgrNew::LoadPlugins() {
    if (LanguageConfig::kDomesticEdition) {
        co_await seconds(1.5f);
        ZqLoadingPlugins::Guarded("LBAgreePrivacy", [] { SDKAgent::LBAgreePrivacy(); });
    }
    ZqLoadingPlugins::Guarded("InitBugly", [] { SDKAgent::InitBugly(); });
    co_await nextFrame();
    ZqLoadingPlugins::LoadBugly();
    ZqLoadingPlugins::LoadAIHelp();
}

// ---- server configuration and content address ----

Routine ZqUpdateMgrNew::awaitCdnFile(std::string url, const char* waitingLine, AwaitedText* out) {
    // The url parameter is a copy because the routine lives across frames, and a reference to a
    // temporary would not. The out pointer is valid as long as the caller awaits this routine and
    // keeps the struct in its own frame.
    auto op = get(url);
    const double sent = now();
    const double limit = Settings().configTimeoutSeconds;
    bool logged = false;
    while (!op->isDone()) {
        // On a time-out ok becomes false and text keeps its earlier content, so callers must look
        // at ok before using text.
        if (now() - sent > limit) {
            error(std::string(waitingLine) + " (no answer in " + std::to_string(static_cast<int>(limit)) +
                  " s)");
            out->ok = false;
            co_return;
        }
        if (!logged) {
            // The waiting line is logged once, in the first frame without an answer. Its words
            // "failed 1 !" therefore mean that the request is pending, and a successful answer can
            // still follow.
            info(waitingLine);
            logged = true;
        }
        co_await nextFrame();
    }
    out->ok = op->request()->isSuccess();
    if (!out->ok) error(std::string("InitGame GetAddressList: ") + op->request()->error());
    out->text = op->request()->text();
}

Routine ZqUpdateMgrNew::GetAddressList() {
    auto& b = bus();
    const UrlPolicy policy = Policy();
    info("InitGame start GetAddressList");
    NeedReplaceAddressableUpdateAddress = true;
    auto cdn = jsonTextAt(StreamingIniJsonData, "cdn_address");
    // Checked before use because the later CDN URLs are made by appending a name to this address.
    if (!cdn || !policy.IsContentAddress(*cdn)) {
        failStage(cdn ? "InitGame GetAddressList: refused the CDN address (https only)"
                      : "InitGame GetAddressList: the start-up file lacks \"cdn_address\"");
        co_return;
    }
    CdnAddress = *cdn;
    if (cdnSink_) cdnSink_(CdnAddress);

    AwaitedText file;
    // With a local override the name is already in ServerConfigFileName, so the entry file is not
    // fetched and the same name check below applies to it.
    if (!UseLocalServerSetting) {
        info("InitGame start GetAddressList 从CDN获取入口文件");
        auto enter = jsonTextAt(StreamingIniJsonData, "enter_config");
        if (!enter) {
            failStage("InitGame GetAddressList: the start-up file lacks \"enter_config\"");
            co_return;
        }
        EnterConfigFileUrl = CdnAddress + *enter;
        co_await awaitCdnFile(EnterConfigFileUrl, "InitGame GetAddressList failed 1 !", &file);
        if (!file.ok) {
            // awaitCdnFile has already logged the reason, so the event is sent directly instead of
            // through failStage, which would log a second line.
            b.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
            co_return;
        }
        try {
            ServerConfigFileName = ServerConfig::EntryFileNameFor(
                parseJsonObject(file.text, "the CDN entry file"), CurrentAppVersion);
        } catch (const std::exception& e) {
            failStage(std::string("InitGame GetAddressList: ") + e.what());
            co_return;
        }
    }
    // The name comes from outside (the CDN or a local file) and goes into a URL
    // under the CDN folder: a plain relative name only.
    if (!isSafeRelativePath(ServerConfigFileName) ||
        ServerConfigFileName.find_first_of(":?#\\") != std::string::npos) {
        failStage("InitGame GetAddressList: refused the server configuration name");
        co_return;
    }

    info("InitGame start GetAddressList 从CDN获取服务器配置");
    co_await awaitCdnFile(CdnAddress + ServerConfigFileName, "InitGame GetAddressList failed 2 !", &file);
    if (!file.ok) {
        b.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
        co_return;
    }
    loadingStep(GAParamsType::GET_SERVER_CONFIG_FORM_CDN);

    std::optional<PlatformEntry> platform;
    // The parsing and field reads share one try block: a wrong type or an unreadable version
    // anywhere in it ends the stage with one message, before the speed test sends a request.
    try {
        ServerConfigJsonData = parseJsonObject(file.text, "the server configuration");
        info("InitGame start GetAddressList 解析服务器配置文件");
        const nlohmann::json* android = ServerConfig::Platform(ServerConfigJsonData);
        if (!android) {
            error("InitGame GetAddressList: the server configuration has no \"android\" entry");
            b.SendEvent(ZqEventType::RG_CORE_SERVER_MAINTENANCE);
            co_return;
        }
        ChannelEntry channel = ServerConfig::Channel(ServerConfigJsonData, ClientId, CurrentAppVersion);
        IsStop = channel.isStop;
        ShowDownloadNotice = channel.showDownloadNotice;
        LBPredownload = channel.lbPreDownload;
        ServerAddress = ServerConfig::DefaultServerAddress(ServerConfigJsonData);
        // IgnoreMaintenance comes from the local setting file and lets a device pass a stopped
        // channel. The links and text are filled in before the event, so the screen that shows
        // them finds them ready.
        if (IsStop && !IgnoreMaintenance) {
            UpdateServerMaintenanceInfo(*channel.json);
            b.SendEvent(ZqEventType::RG_CORE_SERVER_MAINTENANCE);
            co_return;
        }
        info("InitGame start GetAddressList ServerAddress: " + ServerAddress);
        // The channel's own address wins over the default one, and the login server is told after
        // that choice is made.
        if (channel.serverAddress) ServerAddress = *channel.serverAddress;
        SDKAgent::UpdateLoginServer(ServerAddress);

        platform = ServerConfig::ReadPlatform(*android, CurrentAppVersion, ChannelId, ClientId);
        LatestAppVersion = platform->appVersion;
        UpdateMinAppVersion = platform->minAppVersion;
        UpdateDetail = platform->updateNotice;
        UpdateMode = platform->updateMode;
        // Every version the check compares must be readable before anything is measured.
        AppVersion::Value(CurrentAppVersion);
        AppVersion::Value(LatestAppVersion);
        AppVersion::Value(UpdateMinAppVersion);
    } catch (const std::exception& e) {
        failStage(std::string("InitGame GetAddressList: ") + e.what());
        co_return;
    }

    // Speed test: every allowed candidate in turn; the fastest answer wins.
    std::vector<std::size_t> allowed;
    for (std::size_t i = 0; i < platform->addressableUrls.size(); ++i) {
        if (policy.IsContentAddress(platform->addressableUrls[i])) allowed.push_back(i);
        else error("InitGame GetAddressList: refused content address " + std::to_string(i) + " (https only)");
    }
    if (allowed.empty()) {
        failStage("InitGame GetAddressList: no content address is allowed");
        co_return;
    }
    const std::string first = platform->addressableUrls[allowed.front()];
    AddressableUpdateAddress = first;
    SpeedTestChoice choice;
    const double limit = Settings().speedTestTimeoutSeconds;
    // The candidates are tried one after another, so the limits add up: three silent addresses
    // with a limit of 5 seconds take about 15 seconds.
    for (std::size_t i : allowed) {
        const std::string& candidate = platform->addressableUrls[i];
        const double sent = now();
        auto op = get(candidate + "/SpeedTest" + platform->resVersion + ".txt");
        while (!op->isDone() && now() - sent <= limit) co_await nextFrame();
        if (!op->isDone()) {
            error("InitGame speed test: content address " + std::to_string(i) + " gave no answer in " +
                  std::to_string(static_cast<int>(limit)) + " s; skipped");
            continue;
        }
        if (!op->request()->isSuccess()) {
            error("InitGame speed test: content address " + std::to_string(i) + " failed (" +
                  op->request()->error() + "); skipped");
            continue;
        }
        // The time runs until the frame in which the answer is noticed, so it is accurate to about
        // one frame. Failed and silent candidates never get this far and cannot win.
        choice.Answered(i, candidate, static_cast<float>(now() - sent));
    }
    if (!choice.BestAddress()) error("InitGame speed test: no content address answered; the first is used");
    // Position 0 of the configured list is reported as SELECTED_AWS_SERVER and any other position
    // as SELECTED_ALI_SERVER.
    GATrack(GAEventType::GA_SELECTED_SERVER_ADDRESS, GAEventPropType::SELECTED_SERVER_ADDRESS,
            choice.SelectedIndex() == 0 ? GAParamsType::SELECTED_AWS_SERVER
                                        : GAParamsType::SELECTED_ALI_SERVER);
    // Without an answer, the first allowed address is used, so a failed speed test does not stop
    // the chain.
    AddressableUpdateAddress = choice.BestAddress().value_or(first);
    _versionConfig = *platform->versionEntry;

    // The update page.
    UpdateUrl.clear();
    if (platform->updateUrl) {
        if (policy.IsOpenable(*platform->updateUrl)) UpdateUrl = *platform->updateUrl;
        else
            error("InitGame GetAddressList: refused the update page (scheme \"" +
                  UrlPolicy::SchemeOf(*platform->updateUrl) + "\")");
    }
    info("InitGame start GetAddressList CompareVersion");
    co_await versionCheck({});
}

// Works without the CDN files: latest and minimum version are set to the current one, the
// addresses come from the settings and the start-up file, and control goes straight to handOver.
void ZqUpdateMgrNew::GetAddressListInGreenMode() {
    LatestAppVersion = CurrentAppVersion;
    UpdateMinAppVersion = CurrentAppVersion;
    UpdateDetail.clear();
    ServerAddress = Settings().greenModeServerAddress;
    CdnAddress = Settings().greenModeCdnAddress;
    if (cdnSink_) cdnSink_(CdnAddress);
    UpdateMode = 1;
    info("GreenModeUpdateAddress:" + _greenModeUpdateAddress);
    if (!Policy().IsContentAddress(_greenModeUpdateAddress)) {
        failStage("InitGame green mode: refused the content address (https only)");
        return;
    }
    AddressableUpdateAddress = _greenModeUpdateAddress;
    // GetAddressList sets this to true; green mode takes its content address from the start-up
    // file and turns it off.
    NeedReplaceAddressableUpdateAddress = false;
    SDKAgent::UpdateLoginServer(ServerAddress);
    UpdateUrl.clear();
    handOver();
}

// With isNeedLoopWait set, a late or failed request drops the staged archive and parks the
// routine, so the caller does not continue. Without it, a late request is reported and waited for
// further, and a failed one returns, leaving the caller to check the request.
Routine ZqUpdateMgrNew::WaitForWebRequest(std::shared_ptr<HttpOperation> asyncOperation, bool isNeedLoopWait,
                                          float finishedRate, float selfRate) {
    auto& b = bus();
    const double startedAt = now();
    bool late = false;
    while (!asyncOperation->isDone()) {
        // Progress is shown if both rates are nonzero. finishedRate is the share done before this
        // request and selfRate is its own share: 0.5 and 0.25 at half progress give 0.5 + 0.25 *
        // 0.5 = 0.625, so the bar gets 0.625 and the text, cut to a whole number, "62%".
        if (finishedRate != 0 && selfRate != 0) {
            float value = finishedRate + selfRate * asyncOperation->progress();
            b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, value);
            b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT,
                        Value(std::to_string(static_cast<int>(value * 100)) + "%"));
        }
        if (!late && now() - startedAt > 60) {
            // Once per wait: the loading screen's network panel is opened once.
            late = true;
            b.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
            if (isNeedLoopWait) {
                error("InitGame WaitForWebRequest failed !");
                dropStaged();
                co_await waitForever();
            }
        }
        co_await nextFrame();
    }
    if (!asyncOperation->request()->isSuccess()) {
        b.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
        if (isNeedLoopWait) {
            error("InitGame WaitForWebRequest failed !");
            // The stage stops here: an archive staged before it is not kept.
            dropStaged();
            co_await waitForever();
        }
    }
}

// ---- version check ----

Routine ZqUpdateMgrNew::versionCheck(std::string) {
    // There are three outcomes: below the minimum the chain ends without a hand-over, a newer
    // optional version may hold it for a while, and otherwise it goes on to handOver.
    auto& b = bus();
    // The listeners get both versions in one text: current 1.2.0 and latest 1.3.0 give
    // "1.2.0#1.3.0".
    const std::string pair = CurrentAppVersion + "#" + LatestAppVersion;
    int toMin = 0, toLatest = 0;
    try {
        toMin = CompareVersion(CurrentAppVersion, UpdateMinAppVersion);
        toLatest = CompareVersion(CurrentAppVersion, LatestAppVersion);
    } catch (const std::exception& e) {
        failStage(std::string("InitGame CompareVersion: ") + e.what());
        co_return;
    }
    // Here the update is compulsory: with current 1.0.0 and minimum 1.1.0 the routine returns in
    // whichever mode, and the content stage is not started.
    if (toMin == -1) {
        if (UpdateMode == static_cast<std::int32_t>(UpdateModeEnum::LB)) SDKAgent::CheckUpdate();
        else if (UpdateMode == static_cast<std::int32_t>(UpdateModeEnum::Normal))
            b.SendEvent(ZqEventType::RG_CORE_APP_VERSION_NOT_SAME, Value(pair));
        co_return;
    }
    // The mark's key contains the latest version, so an offer is made once per version: after
    // 1.3.0 has been offered, 1.4.0 is offered again. It is saved before the event, so closing the
    // game at the dialog does not bring the same offer back.
    const std::string markKey = std::string(kOfferMarkKey) + LatestAppVersion;
    if (UpdateMode == static_cast<std::int32_t>(UpdateModeEnum::Normal) && toLatest == -1 &&
        ZqStorageTool::GetInt(markKey, 0) == 0) {
        ZqStorageTool::SetInt(markKey, 1);
        ZqStorageTool::SaveData();
        b.SendEvent(ZqEventType::RG_CORE_NEW_VERSION_CAN_UPDATE, Value(pair));
        InterruptLoading = true;
        if (InterruptLoading) info("InitGame GetAddressList failed 3 !");
        while (InterruptLoading) co_await nextFrame();
    }
    if (UpdateMode == static_cast<std::int32_t>(UpdateModeEnum::LB) && LBPredownload) {
        if (toLatest == -1) {
            // Shared with the callback, which may answer after this routine has been stopped and
            // then still needs somewhere to write.
            auto answer = std::make_shared<PreDownloadAnswer>();
            SDKAgent::CheckUpdateWithCallback([answer](int code) {
                EngineLog::instance().info("GC:QueryUpdateCode:" + std::to_string(code));
                answer->code.store(code, std::memory_order_relaxed);
                answer->received.store(true, std::memory_order_release);
            });
            while (!answer->received.load(std::memory_order_acquire)) co_await nextFrame();
            // The relaxed read is enough because the acquire above has already made the code
            // visible. Code 11 parks the chain after the event; another code falls through to
            // handOver.
            if (answer->code.load(std::memory_order_relaxed) == 11) {
                b.SendEvent(ZqEventType::RG_CORE_LB_PREDOWNLOAD_SUCCESS);
                co_await waitForever();
            }
        } else {
            // The app is already at the latest version or above it, so the check is started
            // without waiting for an answer and loading continues.
            SDKAgent::CheckUpdate();
        }
    }
    handOver();
}

// Both the normal path and green mode end here. The start-up file in the persistent folder is the
// sign of an earlier extraction: if present, the content system is initialised; if absent,
// extraction comes first.
void ZqUpdateMgrNew::handOver() {
    ContentStage stage =
        persistentFileExists(IniFileName) ? ContentStage::AddressableInit : ContentStage::ExtractResource;
    const char* name = stage == ContentStage::AddressableInit ? "AddressableInitCor" : "ExtractResourceCor";
    info(std::string("InitGame hand-over: ") + name);
    InstallCatalogTextHook();
    // The content stage is a function supplied from outside. It gets the chosen stage and returns
    // the routine to start; if none was supplied, the chain ends with a log line.
    if (contentStage_) startRoutine(contentStage_(stage));
    else info(std::string("InitGame: ") + name + " is not part of this build");
}

} // namespace zq
