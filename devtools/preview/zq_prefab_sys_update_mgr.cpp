/*
 * Runs the preview's update chain from start-up to the hand-over to AddressableInitCor, and holds
 * the operations and handlers around it. PreInit must come first, because it makes the HTTP client
 * that InitGame, started by PostInit, reads the start-up file with. InitGame fills the class-wide
 * paths and versions, drops stored content of another catalog, waits for the client ids and lets
 * GetAddressListInGreenMode build the content address. The stored Ini.txt then decides between
 * extracting first and loading at once. A restart raises run_, stops the routines and begins again
 * at InitGame.
 */
#include "devtools/preview/zq_prefab_sys_update_mgr.h"

#include "core/controller/game_config.h"
#include "core/debug/zq_debug.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/events/zq_none_handler_rows.h"
#include "core/language/language_config.h"
#include "core/util/json_util.h"
#include "core/util/zq_util.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/update/app_version.h"
#include "resources/update/decimal_text.h"
#include "resources/update/json_text.h"
#include "resources/update/loading_events.h"
#include "resources/update/maintenance_link.h"
#include "resources/update/startup_file.h"
#include "resources/update/update_file_error.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/sdk_agent.h"

#include <arpa/inet.h>

#include <filesystem>

namespace zq {

namespace fs = std::filesystem;
using PXSDK::SDKAgent;

namespace {

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }
void info(std::string_view line) { EngineLog::instance().info(line); }

// Built anew for each use, so a change to the shared settings counts from the next call on.
UrlPolicy policy() {
    const auto& s = ZqUpdateMgrNew::Settings();
    return UrlPolicy(s.openableSchemes, s.allowHttpContent);
}

// The keys the preview's start-up file must carry beside the two every
// start-up file has (appVersion, channelId).
void requirePreviewKeys(const StartupFile& f) {
    // The first missing key throws, and InitGame's catch turns that into one failure line before
    // any class-wide field is taken from the file.
    for (const char* key : {"catalogHash", "greenMode", "logConsole", "logFile", "platformType"})
        if (!jsonTextAt(f.document, key))
            throw UpdateFileError(std::string("the start-up file: \"") + key + "\" is missing");
}

bool isLabel(std::string_view l) {
    // 63 characters is the DNS limit for one label. The empty check must stay first, since front()
    // and back() need at least one character.
    if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
    // Plain ranges rather than isalnum, so the answer does not depend on the locale and bytes
    // above 0x7F are refused.
    for (char c : l)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

} // namespace

// ---- class-wide operations ----

void ZqPrefabSysUpdateMgr::UpdateServerMaintenanceInfo(const std::string& jsonStr) {
    // With exceptions turned off, a text that does not parse gives a discarded value, which is not
    // an object either. The one check below thus covers both bad text and JSON of another kind,
    // and the links set earlier stay as they are.
    auto j = nlohmann::json::parse(jsonStr, nullptr, false);
    if (!j.is_object()) {
        EngineLog::instance().error("ZqPrefabSysUpdateMgr UpdateServerMaintenanceInfo: not a JSON object");
        return;
    }
    const UrlPolicy p = policy();
    constexpr const char* who = "ZqPrefabSysUpdateMgr UpdateServerMaintenanceInfo";
    ReadMaintenanceLink(j, "fb", p, who, FBUrl, ShowFBBtn);
    ReadMaintenanceLink(j, "dc", p, who, DCUrl, ShowDCBtn);
}

int ZqPrefabSysUpdateMgr::CompareVersion(const std::optional<std::string>& versionA,
                                         const std::string& versionB) {
    // Answered before versionB is looked at, so a malformed versionB does not throw here.
    if (!versionA) return -1;
    auto value = [](const std::string& v) -> std::int64_t {
        const auto dot = v.find('.');
        if (dot == std::string::npos)
            throw VersionFormatError("CompareVersion: \"" + v + "\" has fewer than two parts");
        // Only the first two parts count: "1.2.3" and "1.2.9" both give 100002 and compare equal.
        // Without a second dot, npos makes the substr below take the rest of the text.
        const auto end = v.find('.', dot + 1);
        auto first = parseDecimalInt32(std::string_view(v).substr(0, dot));
        auto second = parseDecimalInt32(
            std::string_view(v).substr(dot + 1, end == std::string::npos ? end : end - dot - 1));
        if (!first || !second)
            throw VersionFormatError("CompareVersion: \"" + v + "\" has fewer than two numeric parts");
        // "1.20" gives 100020 and "1.3" gives 100003, so 1.20 is the newer one, which a text
        // comparison would get wrong. The product is taken in 64 bits because a large first part
        // times 100000 does not fit in 32. A second part of 100000 or more would carry into the
        // first.
        return std::int64_t{*first} * 100000 + *second;
    };
    const std::int64_t a = value(*versionA), b = value(versionB);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool ZqPrefabSysUpdateMgr::IsToolHost(std::string_view host) {
    // 253 characters is the longest a DNS name can be in text form.
    if (host.empty() || host.size() > 253) return false;
    const std::string h(host);
    in_addr v4;
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return true;
    // An IPv6 literal has to come in brackets, as a port is appended to the host later. A bare one
    // such as ::1 falls through to the label check and is refused there for its colons.
    if (h.front() == '[' && h.back() == ']') {
        in6_addr v6;
        return inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), &v6) == 1;
    }
    // A host name: dot-separated labels of letters, digits and inner hyphens.
    for (std::size_t start = 0;;) {
        const std::size_t dot = h.find('.', start);
        if (!isLabel(std::string_view(h).substr(start, dot == std::string::npos ? dot : dot - start)))
            return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// Covers the static fields only; what belongs to an object, such as run_ and http_, is left alone.
// A static field added to the class has to be added here by hand, or its value leaks from one test
// into the next.
void ZqPrefabSysUpdateMgr::ResetForTests() {
    Instance = nullptr;
    GreenMode = false;
    StreamAssetsPath.clear();
    PersistentPath.clear();
    AddressableUpdateAddress.clear();
    UpdateUrl.reset();
    UpdateDetail.clear();
    CurrentAppVersion.clear();
    LatestAppVersion.clear();
    UpdateMinAppVersion.clear();
    CurrentResVersion.clear();
    CatalogHashWithinApk.clear();
    GetConfigUrl.clear();
    GetServerStopConfigUrl.clear();
    FBUrl.clear();
    DCUrl.clear();
    ShowFBBtn = ShowDCBtn = false;
    ChannelId.clear();
    CBundleList.clear();
    TotalSize = DownloadedSize = 0;
    IsDownloading = false;
    NeedReplaceAddressableUpdateAddress = false;
    LoadingTextInfo = {};
    ClientId.clear();
    ClientIdInt = 0;
    _cBundleDownloadIndex = 0;
    _splitCBundleDownloadList.clear();
    _needUpdateCBundleInfo = _needUpdateLoadingView = false;
}

// ---- lifecycle ----

void ZqPrefabSysUpdateMgr::PreInit() {
    // Set before anything else, so that scripts find the component from the start of its life.
    // DoDestroy takes it back.
    Instance = this;
    auto& screen = Engine::current().screen();
    screen.orientation = ScreenOrientation::AutoRotation;
    screen.autorotateToLandscapeLeft = false;
    screen.autorotateToLandscapeRight = false;
    screen.autorotateToPortrait = true;
    screen.autorotateToPortraitUpsideDown = true;
    // The tool's catalogs may come compressed, as the CDN's do.
    ZqUpdateMgrNew::InstallCatalogTextHook();
    // The client may use the schemes the policy allows for content. get() hands the same settings
    // to every request it builds.
    HttpSettings httpSettings;
    httpSettings.schemes = policy().ContentSchemes();
    http_ = std::make_unique<HttpClient>(Engine::current(), httpSettings);
}

void ZqPrefabSysUpdateMgr::PostInit() {
    // The chain spans scene changes, so the object that runs its routines must outlive the scene
    // it was made in.
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
    startRoutine(InitGame());
}

void ZqPrefabSysUpdateMgr::DoDestroy() {
    // Nothing it started stays in the content system.
    if (auto* cs = content::ContentSystem::current(); cs && currentDownload_) cs->release(currentDownload_);
    // Another component may have put itself into Instance in its own PreInit; that one is left in
    // place.
    if (Instance.get() == this || !Instance) Instance = nullptr;
}

namespace {
using U = ZqPrefabSysUpdateMgr;
// One table serves both registering and unregistering, so a handler added here is also taken off
// again.
constexpr NoneHandlerRow<U> kHandlers[] = {
    {ZqEventType::RG_CORE_APP_UPDATE_START, &U::AppStartUpdate_Handler},
    {ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN, &U::DownLoadCBundleBegin_Handler},
    {ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_PAUSE, &U::DownLoadCBundlePause_Handler},
    {ZqEventType::RG_CORE_RESTART_LOADING, &U::RestartLoading_Handler},
};
} // namespace

void ZqPrefabSysUpdateMgr::RegisterEvent() { RegisterNoneHandlers<U>(this, kHandlers); }
void ZqPrefabSysUpdateMgr::UnregisterEvent() { UnregisterNoneHandlers<U>(this, kHandlers); }

// ---- handlers ----

void ZqPrefabSysUpdateMgr::AppStartUpdate_Handler() {
    // GetAddressListInGreenMode resets UpdateUrl, so a page address has to be set after that step;
    // without one the policy is handed an empty text.
    policy().OpenPage(UpdateUrl.value_or(""), "ZqPrefabSysUpdateMgr", "update page");
}

void ZqPrefabSysUpdateMgr::RestartLoading_Handler() {
    // The download is given back before its routines are stopped, because a stopped routine no
    // longer reaches its own release.
    if (auto* cs = content::ContentSystem::current(); cs && currentDownload_) cs->release(currentDownload_);
    stopAllRoutines();
    _downloadCBundleCor = {};
    IsDownloading = false;
    // Client id requests of the old run may still be answered. The new number makes awaitClientIds
    // drop those answers, and it must change before InitGame starts and takes its copy.
    ++run_;
    startRoutine(InitGame());
}

// ---- helpers ----

double ZqPrefabSysUpdateMgr::now() const { return Engine::current().realtimeSinceStartup(); }

std::shared_ptr<HttpOperation> ZqPrefabSysUpdateMgr::get(const std::string& url) {
    // Needs http_, which PreInit makes; there is no check for a call before that.
    return http_->send(HttpRequest::Get(url, http_->settings()));
}

bool ZqPrefabSysUpdateMgr::persistentFileExists(const std::string& name) const {
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    // Folder and name are joined as plain text, so PersistentPath has to end with a separator.
    std::error_code ec;
    return fs::is_regular_file(fs::path(PersistentPath + name), ec);
}

// Neither throws nor stops the caller. After it a step must return, or wait on halt() when a
// routine above it would otherwise carry on.
void ZqPrefabSysUpdateMgr::fail(const std::string& why) {
    EngineLog::instance().error("ZqPrefabSysUpdateMgr: " + why);
    bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH);
}

Routine ZqPrefabSysUpdateMgr::halt() {
    // The condition never holds, so a routine waiting here does not go back to its caller. A plain
    // co_return would resume the caller as if the step had worked. The wait ends when
    // RestartLoading_Handler stops all routines.
    co_await until([] { return false; });
}

// ---- InitGame ----

Routine ZqPrefabSysUpdateMgr::InitGame() {
    // 1: the start of loading with its first hint and an empty progress line.
    LoadingEvents::Start(LoadingTextInfo, "ZqPrefabSysUpdateMgr");

    // 2: the packaged start-up file.
    StreamAssetsPath = ZqUtil::GetStreamAssetsPath();
    // InitGame is the outermost routine, so co_return is enough to end the chain at its failures.
    // Nothing after them runs, and the retry starts InitGame afresh.
    try {
        PersistentPath = ZqUtil::GetPersistentPath();
    } catch (const std::exception& e) {
        fail(std::string("the persistent folder cannot be written: ") + e.what());
        co_return;
    }
    auto iniOp = get(StreamAssetsPath + kIniFileName);
    co_await waitFor(iniOp);
    std::optional<StartupFile> ini;
    try {
        // Thrown rather than reported here, so that an unreadable file, a malformed one and a
        // missing preview key all end in the same handler.
        if (!iniOp->request()->isSuccess())
            throw UpdateFileError("the packaged start-up file Ini.txt could not be read");
        ini = StartupFile::Parse(iniOp->request()->text());
        requirePreviewKeys(*ini);
    } catch (const std::exception& e) {
        fail(std::string("InitGame: ") + e.what());
        co_return;
    }
    // Reached only with a file that parsed and has all its keys. CatalogHashWithinApk must be set
    // before the stored copy is compared with it, and CurrentAppVersion before
    // ExtractCatalogAndHash builds a file name from it.
    CurrentAppVersion = ini->appVersion;
    CatalogHashWithinApk = ini->catalogHash.value_or("");
    GreenMode = ini->greenMode == 1;
    ZqDebug::ApplyStartupSwitches(ini->logConsole, ini->logFile);
    if (ini->platformType) GameConfig::platformType = static_cast<LoginPlatformType>(*ini->platformType);
    ChannelId = ini->channelId;

    // 3: content an earlier update left behind, valid only for this package's catalog.
    if (persistentFileExists(kIniFileName)) {
        auto op = get("file://" + PersistentPath + kIniFileName);
        co_await waitFor(op);
        if (!op->request()->isSuccess()) {
            fail("InitGame: the stored start-up file could not be read");
            co_return;
        }
        std::optional<std::string> stored;
        bool readable = true;
        try {
            stored = StartupFile::CatalogHashOf(op->request()->text());
        } catch (const std::exception& e) {
            // An unreadable copy cannot belong to this package: it goes like a stale one.
            EngineLog::instance().error(std::string("ZqPrefabSysUpdateMgr InitGame: ") + e.what());
            readable = false;
        }
        // Removing Ini.txt sends GetAddressListInGreenMode down the extraction path. Removing the
        // Lua list makes ConfirmLuaUpdate write the Lua files again even when its bundle has not
        // changed. A file that is already gone is no error for remove.
        if (!readable || stored.value_or("") != CatalogHashWithinApk) {
            std::error_code ec;
            fs::remove(PersistentPath + kIniFileName, ec);
            fs::remove(PersistentPath + kLuaListKey, ec);
            info("ZqPrefabSysUpdateMgr InitGame: the stored content belongs to another catalog; it is "
                 "extracted again");
        }
    }

    // 4-5: the client ids.
    co_await awaitClientIds();

    // 6: the content address, whatever GreenMode holds.
    GetAddressListInGreenMode();
}

Routine ZqPrefabSysUpdateMgr::awaitClientIds() {
    // The number is copied at the start, so an answer can be matched to the run that asked for it.
    const std::uint64_t run = run_;
    Ref<ZqPrefabSysUpdateMgr> self(this);
    const PreviewSettings& settings = PreviewSettings::Current();
    const double limit = settings.idTimeoutSeconds;
    // The text id first, then the numeric one. Each has its own time limit, so the step can take
    // up to twice idTimeoutSeconds.
    for (int which = 0; which < 2; ++which) {
        // Shared with the callback, because an answer may come after this loop has moved on and
        // must not write to a flag that is gone.
        auto arrived = std::make_shared<bool>(false);
        // Wraps a setter into an SDK callback. self is tested first, since the component may have
        // been destroyed before the answer comes. An answer that is late but belongs to the same
        // run still replaces the built-in id.
        auto accept = [self, run, arrived](auto store) {
            return [self, run, arrived, store](auto value) {
                if (!self || self->run_ != run) return; // an answer for a run that was restarted
                store(value);
                *arrived = true;
            };
        };
        if (which == 0) SDKAgent::GetClientId(accept([](const std::string& v) { ClientId = v; }));
        else SDKAgent::GetClientIdInt(accept([](int v) { ClientIdInt = v; }));
        // Tested once per frame against real time. An answer given inside the request call itself
        // skips the loop altogether.
        const double asked = now();
        while (!*arrived) {
            if (now() - asked >= limit) {
                // The SDK answers only once it was initialised; the preview goes on with its own ids.
                if (which == 0) ClientId = settings.clientId;
                else ClientIdInt = settings.clientIdInt;
                EngineLog::instance().warning(std::string("ZqPrefabSysUpdateMgr: no ") +
                                              (which == 0 ? "client id" : "numeric client id") +
                                              " from the SDK in " + std::to_string(static_cast<int>(limit)) +
                                              " s; the built-in one is used");
                break;
            }
            co_await nextFrame();
        }
    }
}

void ZqPrefabSysUpdateMgr::GetAddressListInGreenMode() {
    // Current, latest and minimum version are all set to the packaged one, so comparing them finds
    // no newer app to install.
    LatestAppVersion = CurrentAppVersion;
    UpdateMinAppVersion = CurrentAppVersion;
    UpdateDetail.clear();
    NeedReplaceAddressableUpdateAddress = true;
    // The tool's host: only a host name or an IP literal may go into the address.
    auto host = ZqPrefabSysData::Instance().GetText(ZqPrefabSysData::CODE_targetIp);
    // The host comes from the data store and becomes part of every content address, so it is
    // checked before the text is put together. On refusal no routine is started and the chain
    // rests until a retry.
    if (!host || !IsToolHost(*host)) {
        fail("refused the desktop tool's host (not a host name or IP literal); nothing is fetched");
        return;
    }
    AddressableUpdateAddress = "http://" + *host + ":" + std::to_string(PreviewSettings::Current().toolPort);
    UpdateUrl.reset();
    // Ini.txt is stored as the last step of an extraction, so its presence means the catalog and
    // bundles were handled before. After an extraction that broke off it is absent, and everything
    // is extracted again.
    if (persistentFileExists(kIniFileName)) startRoutine(AddressableInitCor());
    else startRoutine(ExtractResourceCor());
}

// ---- first-run extraction ----

Routine ZqPrefabSysUpdateMgr::ExtractResourceCor() {
    co_await ExtractCatalogAndHash();
    if (Engine::current().application().platform == "Android")
        co_await CopyBundleFromStreamingAssetToPersistent();
    // The stored start-up file marks the extraction as done: written last.
    if (!CopyFileFromAsset(kIniFileName)) {
        // Without the mark the next start would extract again, so the chain stops here instead of
        // loading content.
        fail("the start-up file could not be stored");
        co_await halt();
    }
    startRoutine(AddressableInitCor());
}

Routine ZqPrefabSysUpdateMgr::ExtractCatalogAndHash() {
    // The catalog has a fixed name, while the hash file carries the app version: version 1.2.0
    // reads catalog_1.2.0.hash.
    auto catalogOp = get(StreamAssetsPath + "aa/catalog.json");
    co_await waitFor(catalogOp);
    auto hashOp = get(StreamAssetsPath + "catalog_" + CurrentAppVersion + ".hash");
    co_await waitFor(hashOp);
    // Stays empty on success. The first failure found fills it, and the catalog is stored only
    // when both files were read.
    std::string why;
    if (!catalogOp->request()->isSuccess()) why = "the packaged catalog aa/catalog.json could not be read";
    else if (!hashOp->request()->isSuccess()) why = "the packaged catalog hash could not be read";
    else why = ZqUpdateMgrNew::StorePackagedCatalog(catalogOp->request()->text(), hashOp->request()->text());
    if (!why.empty()) {
        fail("ExtractCatalogAndHash: " + why);
        co_await halt();
    }
}

bool ZqPrefabSysUpdateMgr::CopyFileFromAsset(const std::string& name) {
    return ZqUpdateMgrNew::CopyPackagedFile(name, PersistentPath);
}

} // namespace zq
