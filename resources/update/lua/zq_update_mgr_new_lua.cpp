/*
 * Binds the update controller and its hint records to Lua. Plain class-wide fields are bound
 * directly, while small wrappers supply what a script cannot pass, such as the engine's
 * randomness, or start a routine on the controller. JSON fields cross as text through jsonOut and
 * jsonIn, which are used as a getter and setter pair. The hint classes are bound by one function
 * and the controller by another, and the controller's LoadingTextInfo field is of the type bound
 * by the first.
 */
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
    // A null value becomes an empty optional, so scripts can test the field against nil instead of
    // comparing it with the text "null".
    if (j.is_null()) return std::nullopt;
    // The text is a snapshot: a script that decodes it and changes the table must encode it and
    // assign it back for the field to change.
    return j.dump();
}

// The reverse of jsonOut: nil stores null, and other text is parsed, so '{"x":1}' becomes an
// object. Scalars and lists are accepted as well, because no check for an object is made here.
nlohmann::json jsonIn(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // Thrown before the setter's assignment takes place, so a script that passes broken text gets
    // an argument error and the field keeps its old value.
    if (j.is_discarded()) throw lua::LuaArgError("JSON text expected");
    return j;
}

} // namespace

void bindLoadingText(lua::LuaState& state) {
    using namespace lua;
    // HintInfo is bound ahead of LoadingText, whose five fields are of this type. GetMainHint is
    // bound directly since it needs no random source, and its out_of_range for a bad index comes
    // from the C++ method itself.
    ClassBuilder<HintInfo>(state, "HintInfo")
        .constructor<>()
        .field<&HintInfo::MainHint>("MainHint")
        .field<&HintInfo::SubHint>("SubHint")
        .method("GetRandomMainHint",
                [](const HintInfo& h, std::int32_t languageIndex) {
                    // Scripts pass just the language index; the random source comes from the
                    // current engine, so an engine must exist when this is called.
                    return h.GetRandomMainHint(languageIndex, Engine::current().random());
                })
        .method("GetRandomSubHin",
                [](const HintInfo& h, std::int32_t languageIndex) {
                    return h.GetRandomSubHin(languageIndex, Engine::current().random());
                })
        .method<&HintInfo::GetMainHint>("GetMainHint")
        .staticFunction("GetRandomHint", [](std::vector<std::vector<std::string>> hintList, std::int32_t languageIndex) {
            // Both list levels arrive as Lua tables, yet the language index counts from 0: for
            // {{'Hi', 'Salut'}} index 1 gives 'Salut', not 'Hi'.
            return HintInfo::GetRandomHint(hintList, languageIndex, Engine::current().random());
        });
    // Parse is not bound, so a script that needs its own set creates an empty one and fills its
    // phases with HintInfo records.
    ClassBuilder<LoadingText>(state, "LoadingText")
        .constructor<>()
        .field<&LoadingText::ConnectServer>("ConnectServer")
        .field<&LoadingText::ExtractResource>("ExtractResource")
        .field<&LoadingText::AddressableInit>("AddressableInit")
        .field<&LoadingText::DownloadResource>("DownloadResource")
        .field<&LoadingText::LoadingEnd>("LoadingEnd");
}

void bindZqUpdateMgrNew(lua::LuaState& state) {
    using namespace lua;
    using M = ZqUpdateMgrNew;
    // The builder is kept in a variable because two chains extend it: the operations and special
    // properties first, then the plain fields.
    ClassBuilder<M> b(state, "ZqUpdateMgrNew");
    // RootDir is given a getter and no setter, which makes it read-only for scripts. Instance
    // needs its own pair because the field is a holder and not a plain pointer: the getter hands
    // out what get() returns, nil when there is no controller, and the setter takes a controller
    // pointer. UpdateServerMaintenanceInfo parses its text through jsonIn, so broken JSON raises
    // an argument error before the operation runs.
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
                    // The script gets no value back and cannot wait on this call. It follows the
                    // download through class-wide fields such as DownloadedSize and through
                    // events; without a content system, for example, the stage ends with
                    // RG_CORE_RESOURCE_NOT_REACH carrying -1.
                    m.startRoutine(m.DownloadDependenciesNew(needUpdateBundleDownloadInfo,
                                                             needUpdateBundleDownloadInfoForLoadingView));
                })
        // The same for the observer of one download: it samples the handle
        // from now on, on the controller.
        .method("ObserveDownloadStatusCor",
                [](M& m, std::shared_ptr<content::DownloadOperation> handle) {
                    // handle is this wrapper's own shared pointer and is not used again here, so
                    // it is moved on to the routine. Bytes the handle had before the observer
                    // began are left out of DownloadedSize.
                    m.startRoutine(m.ObserveDownloadStatusCor(std::move(handle)));
                })
        .staticProperty("RootDir", [] { return std::string(M::RootDir); })
        .staticProperty(
            "Instance", [] { return M::Instance.get(); }, [](M* m) { M::Instance = m; });

    // Every class-wide field the scripts read and write, in declaration order.
    b.staticField<&M::IniFileName>("IniFileName")
        .staticField<&M::GreenMode>("GreenMode")
        .staticField<&M::ExtractBundle>("ExtractBundle")
        .staticField<&M::StreamAssetsPath>("StreamAssetsPath")
        .staticField<&M::PersistentPath>("PersistentPath")
        .staticField<&M::AddressableUpdateAddress>("AddressableUpdateAddress")
        .staticField<&M::UpdateUrl>("UpdateUrl")
        .staticField<&M::UpdateDetail>("UpdateDetail")
        .staticField<&M::CurrentAppVersion>("CurrentAppVersion")
        .staticField<&M::LatestAppVersion>("LatestAppVersion")
        .staticField<&M::UpdateMinAppVersion>("UpdateMinAppVersion")
        .staticField<&M::CurrentResVersion>("CurrentResVersion")
        .staticField<&M::CatalogHashWithinApk>("CatalogHashWithinApk")
        .staticField<&M::EnterConfigFileUrl>("EnterConfigFileUrl")
        .staticField<&M::ClientId>("ClientId")
        .staticField<&M::ClientIdInt>("ClientIdInt")
        .staticField<&M::AppId>("AppId")
        .staticField<&M::GameId>("GameId")
        .staticField<&M::CloudId>("CloudId")
        .staticField<&M::IgnoreMaintenance>("IgnoreMaintenance")
        .staticField<&M::FBUrl>("FBUrl")
        .staticField<&M::DCUrl>("DCUrl")
        .staticField<&M::JumpUrl>("JumpUrl")
        .staticField<&M::ShowFBBtn>("ShowFBBtn")
        .staticField<&M::ShowDCBtn>("ShowDCBtn")
        .staticField<&M::ShowJumpBtn>("ShowJumpBtn")
        .staticField<&M::MaintenanceContent>("MaintenanceContent")
        .staticField<&M::ChannelId>("ChannelId")
        .staticField<&M::CBundleList>("CBundleList")
        .staticField<&M::TotalSize>("TotalSize")
        .staticField<&M::DownloadedSize>("DownloadedSize")
        .staticField<&M::IsDownloading>("IsDownloading")
        .staticField<&M::NeedReplaceAddressableUpdateAddress>("NeedReplaceAddressableUpdateAddress")
        .staticProperty(
            "ServerConfigJsonData", [] { return jsonOut(M::ServerConfigJsonData); },
            [](std::optional<std::string> t) { M::ServerConfigJsonData = jsonIn(t); })
        .staticField<&M::IsStop>("IsStop")
        .staticField<&M::ShowDownloadNotice>("ShowDownloadNotice")
        .staticField<&M::LBPredownload>("LBPredownload")
        .staticField<&M::ServerAddress>("ServerAddress")
        .staticField<&M::ServerConfigFileName>("ServerConfigFileName")
        .staticField<&M::UseLocalServerSetting>("UseLocalServerSetting")
        .staticField<&M::CdnAddress>("CdnAddress")
        .staticProperty(
            "StreamingIniJsonData", [] { return jsonOut(M::StreamingIniJsonData); },
            [](std::optional<std::string> t) { M::StreamingIniJsonData = jsonIn(t); })
        .staticField<&M::UpdateMode>("UpdateMode")
        .staticField<&M::LoadingTextInfo>("LoadingTextInfo")
        .staticField<&M::InterruptLoading>("InterruptLoading")
        .staticField<&M::ABundleList>("ABundleList")
        .staticField<&M::DBundleList>("DBundleList")
        .staticField<&M::EBundleList>("EBundleList")
        .staticField<&M::DownloadList>("DownloadList")
        .staticField<&M::DownloadIndex>("DownloadIndex")
        .staticField<&M::SingleGroupIsDownloading>("SingleGroupIsDownloading")
        .staticField<&M::ConfirmDownload>("ConfirmDownload");
}

} // namespace zq
