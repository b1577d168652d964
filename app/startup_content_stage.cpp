#include "app/startup_content_stage.h"

#include "core/main/zq_lua_restarter.h"
#include "platform/base/log.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/update/zq_update_mgr_new.h"

namespace zq::app {

void connectContentStage(ZqUpdateMgrNew& controller) {
    // The starter belongs to the controller and is only called by it.
    controller.SetContentStage([&controller](ZqUpdateMgrNew::ContentStage stage) -> Routine {
        // Remote catalogs and bundles are named under a placeholder address in
        // the catalog; the location hook sends them to the chosen one.
        AddressableAssetManager::NeedReplaceAddressableUpdateAddress =
            ZqUpdateMgrNew::NeedReplaceAddressableUpdateAddress;
        AddressableAssetManager::AddressableUpdateAddress = ZqUpdateMgrNew::AddressableUpdateAddress;
        AddressableAssetManager::SetInternalTransform();
        return stage == ZqUpdateMgrNew::ContentStage::ExtractResource ? controller.ExtractResourceCor()
                                                                      : controller.AddressableInitCor();
    });
    controller.SetScriptsReplacedSink([] {
        EngineLog::instance().info("zq_client: new scripts are in place; the Lua host restarts on them");
        ZqLuaRestarter::Restart();
    });
}

} // namespace zq::app
