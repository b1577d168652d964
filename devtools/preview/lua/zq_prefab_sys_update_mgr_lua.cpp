/*
 * Gives the Lua scripts the update manager: its class-wide fields, its version and list helpers,
 * and the routines that download and observe. Plain helpers are called straight through, while the
 * two routines are handed to startRoutine on the controller the script names. Scripts and C++ work
 * on the same static fields, so a value written on one side is what the other side reads next.
 */
#include "core/controller/zq_base_controller.h"
#include "devtools/preview/lua/preview_client_lua_classes.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/content/download_operation.h"
#include "platform/lua/lua_bind.h"

namespace zq {

// ZqBaseController must be known to the state as well, since it is named as the base class here. A
// new class-wide field stays unknown to the scripts until it gets its own staticField line below.
void bindZqPrefabSysUpdateMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqPrefabSysUpdateMgr;
    // Kept in a variable because the binding goes on in a second statement, which adds the fields
    // to the same class.
    ClassBuilder<M> b(state, "ZqPrefabSysUpdateMgr");
    b.base<ZqBaseController>()
        .staticFunction("CompareVersion", [](std::optional<std::string> a,
                                             const std::string& v) { return M::CompareVersion(a, v); })
        .staticFunction("UpdateServerMaintenanceInfo",
                        [](const std::string& jsonStr) { M::UpdateServerMaintenanceInfo(jsonStr); })
        // The scripts have no out-parameters: the groups come back.
        .staticFunction("SplitDownloadList",
                        [](const std::vector<std::string>& assetsList) {
                            // Starts empty at each call, so the groups returned come from this
                            // list alone.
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
                    // The script's call returns without waiting for the download, so a script must
                    // follow the progress through fields such as IsDownloading and DownloadedSize.
                    // Both lists arrive as copies made for this call and are moved on, so the
                    // script's own tables are not touched.
                    m.startRoutine(m.DownloadDependenciesByConfigCor(
                        startIndex, std::move(originalList), std::move(splitedList), needUpdateLoadingView,
                        needUpdateCBundleInfo));
                })
        .method("ObserveDownloadStatusCor",
                [](M& m, std::shared_ptr<content::DownloadOperation> download) {
                    // The observer runs on with the frames after this call returns. It adds a
                    // handle's new bytes to the shared DownloadedSize, so a script that wants a
                    // fresh count must set that field before it starts one.
                    m.startRoutine(m.ObserveDownloadStatusCor(std::move(download)));
                })
        .method("ProcessDownloadFail", [](M& m) { m.ProcessDownloadFail(); })
        .staticProperty(
            "Instance", [] { return M::Instance.get(); }, [](M* m) { M::Instance = m; });

    // Every class-wide field the scripts read and write, in declaration order.
    b.staticField<&M::GreenMode>("GreenMode")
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
        .staticField<&M::GetConfigUrl>("GetConfigUrl")
        .staticField<&M::GetServerStopConfigUrl>("GetServerStopConfigUrl")
        .staticField<&M::FBUrl>("FBUrl")
        .staticField<&M::DCUrl>("DCUrl")
        .staticField<&M::ShowFBBtn>("ShowFBBtn")
        .staticField<&M::ShowDCBtn>("ShowDCBtn")
        .staticField<&M::ChannelId>("ChannelId")
        .staticField<&M::CBundleList>("CBundleList")
        .staticField<&M::TotalSize>("TotalSize")
        .staticField<&M::DownloadedSize>("DownloadedSize")
        .staticField<&M::IsDownloading>("IsDownloading")
        .staticField<&M::NeedReplaceAddressableUpdateAddress>("NeedReplaceAddressableUpdateAddress")
        .staticField<&M::LoadingTextInfo>("LoadingTextInfo")
        .staticField<&M::ClientId>("ClientId")
        .staticField<&M::ClientIdInt>("ClientIdInt");
}

} // namespace zq
