/*
 * Joins the start-up controller to the asset layer and the Lua host, and finishes an update that
 * an earlier run left behind. connectContentStage() hands the controller three callbacks: one that
 * prepares the asset layer and returns the stage's routine, one called at update steps, and one
 * for replaced scripts. holdHook() supplies the step callback both there and in
 * completeInterruptedUpdate(), so a recovery can be held at a step just like a live update.
 */
#include "app/startup_content_stage.h"

#include "core/main/zq_lua_restarter.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/files/file_utils.h"
#include "resources/hotupdate/archive_commit.h"
#include "resources/update/zq_update_mgr_new.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zq::app {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Gives an empty hook when the variable is unset or blank. Otherwise the hook keeps its own copy
// of the step name, as the storage behind getenv may change later, and blocks the calling thread
// when a step of exactly that name is reported.
ArchiveCommit::StepHook holdHook() {
    const char* at = std::getenv("ZQ_HOLD_AT");
    if (!at || !*at) return {};
    return [step = std::string(at)](std::string_view done) {
        if (done != step) return;
        EngineLog::instance().info("zq_client: holding at " + step);
        std::this_thread::sleep_for(std::chrono::seconds(60));
    };
}

} // namespace

void completeInterruptedUpdate() {
    // The three results are reported independently, so one recovery can log several lines, and a
    // start with nothing left over logs none.
    const auto r = ArchiveCommit::recover(FileUtils::UpdateFolder(), holdHook());
    auto& log = EngineLog::instance();
    if (!r.completed.empty())
        log.info("zq_client: completed the update a stopped run left half in place (" + joined(r.completed) + ")");
    if (!r.removed.empty()) log.info("zq_client: removed what a stopped update left: " + joined(r.removed));
    if (!r.error.empty()) log.error("zq_client: the update a stopped run left cannot be completed: " + r.error);
}

void connectContentStage(ZqUpdateMgrNew& controller) {
    // The starter belongs to the controller and is only called by it.
    controller.SetContentStage([&controller](ZqUpdateMgrNew::ContentStage stage) -> Routine {
        // Remote catalogs and bundles are named under a placeholder address in
        // the catalog; the location hook sends them to the chosen one.
        AddressableAssetManager::NeedReplaceAddressableUpdateAddress =
            ZqUpdateMgrNew::NeedReplaceAddressableUpdateAddress;
        // Read when the stage runs and not when it is connected, because the chain chooses the
        // address in between.
        AddressableAssetManager::AddressableUpdateAddress = ZqUpdateMgrNew::AddressableUpdateAddress;
        AddressableAssetManager::SetInternalTransform();
        // What catalogs from the network may name: that address, and the package.
        if (auto* cs = content::ContentSystem::current())
            cs->contentAddress = ZqUpdateMgrNew::AddressableUpdateAddress;
        // The lambda is a plain function that returns the controller's routine, so the address and
        // the hook above are set before the caller gets the routine. Any stage other than the
        // extraction leads to the catalog update.
        return stage == ZqUpdateMgrNew::ContentStage::ExtractResource ? controller.ExtractResourceCor()
                                                                      : controller.AddressableInitCor();
    });
    controller.SetUpdateStepHook(holdHook());
    controller.SetScriptsReplacedSink([] {
        EngineLog::instance().info("zq_client: new scripts are in place; the Lua host restarts on them");
        ZqLuaRestarter::Restart();
    });
}

} // namespace zq::app
