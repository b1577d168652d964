#include "core/controller/zq_base_controller.h"
#include "devtools/preview/lua/preview_client_lua_classes.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/content/download_operation.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindZqPrefabSysUpdateMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqPrefabSysUpdateMgr;
    ClassBuilder<M> b(state, "ZqPrefabSysUpdateMgr");
    b.base<ZqBaseController>()
        .staticFunction("CompareVersion", [](std::optional<std::string> a,
                                             const std::string& v) { return M::CompareVersion(a, v); })
        .staticFunction("UpdateServerMaintenanceInfo",
                        [](const std::string& jsonStr) { M::UpdateServerMaintenanceInfo(jsonStr); })
        // The scripts have no out-parameters: the groups come back.
        .staticFunction("SplitDownloadList",
                        [](const std::vector<std::string>& assetsList) {
                            std::vector<std::vector<std::string>> groups;
                            M::SplitDownloadList(assetsList, groups);
                            return groups;
                        })
        // The scripts have no routine values: the download starts on the
        // controller at once and runs there, as the chain's own do.
        .method("DownloadDependenciesByConfigCor",
                [](M& m, std::int32_t startIndex, std::vector<std::string> originalList,
                   std::vector<std::vector<std::string>> splitedList, bool needUpdateLoadingView,
                   bool needUpdateCBundleInfo) {
                    m.startRoutine(m.DownloadDependenciesByConfigCor(
                        startIndex, std::move(originalList), std::move(splitedList), needUpdateLoadingView,
                        needUpdateCBundleInfo));
                })
        .method("ObserveDownloadStatusCor",
                [](M& m, std::shared_ptr<content::DownloadOperation> download) {
                    m.startRoutine(m.ObserveDownloadStatusCor(std::move(download)));
                })
        .method("ProcessDownloadFail", [](M& m) { m.ProcessDownloadFail(); })
        .staticProperty(
            "Instance", [] { return M::Instance.get(); }, [](M* m) { M::Instance = m; });

    // Every class-wide field the scripts read and write, in declaration order.
    b.staticField("GreenMode", &M::GreenMode)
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
        .staticField("GetConfigUrl", &M::GetConfigUrl)
        .staticField("GetServerStopConfigUrl", &M::GetServerStopConfigUrl)
        .staticField("FBUrl", &M::FBUrl)
        .staticField("DCUrl", &M::DCUrl)
        .staticField("ShowFBBtn", &M::ShowFBBtn)
        .staticField("ShowDCBtn", &M::ShowDCBtn)
        .staticField("ChannelId", &M::ChannelId)
        .staticField("CBundleList", &M::CBundleList)
        .staticField("TotalSize", &M::TotalSize)
        .staticField("DownloadedSize", &M::DownloadedSize)
        .staticField("IsDownloading", &M::IsDownloading)
        .staticField("NeedReplaceAddressableUpdateAddress", &M::NeedReplaceAddressableUpdateAddress)
        .staticField("LoadingTextInfo", &M::LoadingTextInfo)
        .staticField("ClientId", &M::ClientId)
        .staticField("ClientIdInt", &M::ClientIdInt);
}

} // namespace zq
