#include "core/controller/zq_base_controller.h"
#include "platform/content/download_operation.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_bind.h"
#include "resources/update/loading_text.h"
#include "resources/update/lua/update_lua_classes.h"
#include "resources/update/zq_update_mgr_new.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zq {

namespace {

// The JSON values cross as JSON text (the scripts have cjson); nil is null.
std::optional<std::string> jsonOut(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j.dump();
}

nlohmann::json jsonIn(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) throw lua::LuaArgError("JSON text expected");
    return j;
}

} // namespace

void bindLoadingText(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<HintInfo>(state, "HintInfo")
        .constructor<>()
        .field("MainHint", &HintInfo::MainHint)
        .field("SubHint", &HintInfo::SubHint)
        .method("GetRandomMainHint",
                [](const HintInfo& h, std::int32_t languageIndex) {
                    return h.GetRandomMainHint(languageIndex, Engine::current().random());
                })
        .method("GetRandomSubHin", [](const HintInfo& h, std::int32_t languageIndex) {
            return h.GetRandomSubHin(languageIndex, Engine::current().random());
        });
    ClassBuilder<LoadingText>(state, "LoadingText")
        .constructor<>()
        .field("ConnectServer", &LoadingText::ConnectServer)
        .field("ExtractResource", &LoadingText::ExtractResource)
        .field("AddressableInit", &LoadingText::AddressableInit)
        .field("DownloadResource", &LoadingText::DownloadResource)
        .field("LoadingEnd", &LoadingText::LoadingEnd);
}

void bindZqUpdateMgrNew(lua::LuaState& state) {
    using namespace lua;
    using M = ZqUpdateMgrNew;
    ClassBuilder<M> b(state, "ZqUpdateMgrNew");
    b.base<ZqBaseController>()
        .staticFunction("CompareVersion",
                        [](const std::string& a, const std::string& v) { return M::CompareVersion(a, v); })
        .staticFunction("UpdateServerMaintenanceInfo",
                        [](const std::string& jsonText) { M::UpdateServerMaintenanceInfo(jsonIn(jsonText)); })
        .staticFunction("GATrack", [](const std::string& name, const std::string& prop,
                                      std::int32_t param) { M::GATrack(name, prop, param); })
        .staticFunction("UpdateTotalDownloadSize", [] { M::UpdateTotalDownloadSize(); })
        // The scripts have no routine values: the download starts on the
        // controller at once and runs there, as the chain's own does.
        .method("DownloadDependenciesNew",
                [](M& m, bool needUpdateBundleDownloadInfo, bool needUpdateBundleDownloadInfoForLoadingView) {
                    m.startRoutine(m.DownloadDependenciesNew(needUpdateBundleDownloadInfo,
                                                             needUpdateBundleDownloadInfoForLoadingView));
                })
        // The same for the observer of one download: it samples the handle
        // from now on, on the controller.
        .method("ObserveDownloadStatusCor",
                [](M& m, std::shared_ptr<content::DownloadOperation> handle) {
                    m.startRoutine(m.ObserveDownloadStatusCor(std::move(handle)));
                })
        .staticProperty("RootDir", [] { return std::string(M::RootDir); })
        .staticProperty(
            "Instance", [] { return M::Instance.get(); }, [](M* m) { M::Instance = m; });

    // Every class-wide field the scripts read and write, in declaration order.
    b.staticField("IniFileName", &M::IniFileName)
        .staticField("GreenMode", &M::GreenMode)
        .staticField("ExtractBundle", &M::ExtractBundle)
        .staticField("StreamAssetsPath", &M::StreamAssetsPath)
        .staticField("PersistentPath", &M::PersistentPath)
        .staticField("AddressableUpdateAddress", &M::AddressableUpdateAddress)
        .staticField("UpdateUrl", &M::UpdateUrl)
        .staticField("UpdateDetail", &M::UpdateDetail)
        .staticField("CurrentAppVersion", &M::CurrentAppVersion)
        .staticField("LatestAppVersion", &M::LatestAppVersion)
        .staticField("UpdateMinAppVersion", &M::UpdateMinAppVersion)
        .staticField("CurrentResVersion", &M::CurrentResVersion)
        .staticField("CatalogHashWithinApk", &M::CatalogHashWithinApk)
        .staticField("EnterConfigFileUrl", &M::EnterConfigFileUrl)
        .staticField("ClientId", &M::ClientId)
        .staticField("ClientIdInt", &M::ClientIdInt)
        .staticField("AppId", &M::AppId)
        .staticField("GameId", &M::GameId)
        .staticField("CloudId", &M::CloudId)
        .staticField("IgnoreMaintenance", &M::IgnoreMaintenance)
        .staticField("FBUrl", &M::FBUrl)
        .staticField("DCUrl", &M::DCUrl)
        .staticField("JumpUrl", &M::JumpUrl)
        .staticField("ShowFBBtn", &M::ShowFBBtn)
        .staticField("ShowDCBtn", &M::ShowDCBtn)
        .staticField("ShowJumpBtn", &M::ShowJumpBtn)
        .staticField("MaintenanceContent", &M::MaintenanceContent)
        .staticField("ChannelId", &M::ChannelId)
        .staticField("CBundleList", &M::CBundleList)
        .staticField("TotalSize", &M::TotalSize)
        .staticField("DownloadedSize", &M::DownloadedSize)
        .staticField("IsDownloading", &M::IsDownloading)
        .staticField("NeedReplaceAddressableUpdateAddress", &M::NeedReplaceAddressableUpdateAddress)
        .staticProperty(
            "ServerConfigJsonData", [] { return jsonOut(M::ServerConfigJsonData); },
            [](std::optional<std::string> t) { M::ServerConfigJsonData = jsonIn(t); })
        .staticField("IsStop", &M::IsStop)
        .staticField("ShowDownloadNotice", &M::ShowDownloadNotice)
        .staticField("LBPredownload", &M::LBPredownload)
        .staticField("ServerAddress", &M::ServerAddress)
        .staticField("ServerConfigFileName", &M::ServerConfigFileName)
        .staticField("UseLocalServerSetting", &M::UseLocalServerSetting)
        .staticField("CdnAddress", &M::CdnAddress)
        .staticProperty(
            "StreamingIniJsonData", [] { return jsonOut(M::StreamingIniJsonData); },
            [](std::optional<std::string> t) { M::StreamingIniJsonData = jsonIn(t); })
        .staticField("UpdateMode", &M::UpdateMode)
        .staticField("LoadingTextInfo", &M::LoadingTextInfo)
        .staticField("InterruptLoading", &M::InterruptLoading)
        .staticField("ABundleList", &M::ABundleList)
        .staticField("DBundleList", &M::DBundleList)
        .staticField("EBundleList", &M::EBundleList)
        .staticField("DownloadList", &M::DownloadList)
        .staticField("DownloadIndex", &M::DownloadIndex)
        .staticField("SingleGroupIsDownloading", &M::SingleGroupIsDownloading)
        .staticField("ConfirmDownload", &M::ConfirmDownload);
}

} // namespace zq
