/*
 * Reports how the instances held by the crowd manager compare with the draws recorded for the
 * frame. Enabling the component hooks a report into the end-of-frame phase; the report builds the
 * current lines, logs those not in the previous set and keeps the new set for the next frame.
 */
#include "app/instancing_console.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "render/instancing/renderer_manager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zq::app {

using EasyGPUInstancing::RendererAsset;
using EasyGPUInstancing::RendererManager;

namespace {

// Sets what the asset's groups hold against what was drawn for one camera. A draw counts when
// camera, mesh and material are the same objects, compared by address. Groups of 200 and 100 with
// one matching draw of 200 give "300 instances, 1 draw of 200".
std::string line(const RendererAsset& asset, std::span<const InstancedDrawRecord> drawn, const Camera* camera,
                 const char* role) {
    int instances = 0;
    for (const auto& g : asset.groups) instances += g->DataCount();
    int draws = 0, drawnInstances = 0;
    for (const auto& d : drawn)
        if (d.cameraPtr == camera && d.mesh == asset.mesh.get() && d.material == asset.material.get()) {
            ++draws;
            drawnInstances += d.count;
        }
    // snprintf cuts a line with a very long asset name at 199 characters.
    char text[200];
    if (draws == 0)
        std::snprintf(text, sizeof text, "instancing: %s %d instances, no draw for %s", asset.assetName.c_str(),
                      instances, role);
    else
        std::snprintf(text, sizeof text, "instancing: %s %d instances, %d draw%s of %d for %s",
                      asset.assetName.c_str(), instances, draws, draws == 1 ? "" : "s", drawnInstances, role);
    return text;
}

} // namespace

std::vector<std::string> InstancingConsole::lines(const RendererManager& manager,
                                                  std::span<const InstancedDrawRecord> drawn) {
    std::vector<std::string> out;
    // The cameras as the manager holds them: reading them looks nothing up.
    const Camera* main = manager.mainCamera.get();
    const Camera* projector = manager.projectorCamera.get();
    for (const auto& asset : manager.rendererAssetDic.Values()) {
        if (!asset) continue;
        if (main) out.push_back(line(*asset, drawn, main, "Main"));
        if (projector) out.push_back(line(*asset, drawn, projector, "Projector"));
    }
    return out;
}

void InstancingConsole::onEnable() {
    // A system_ of 0 means not registered, so enabling again does not add a second report.
    if (system_ == 0)
        system_ = Engine::current().playerLoop().addSystem(Phase::EndOfFrame, "zq_client: instancing console",
                                                           [this] { report(); });
}

void InstancingConsole::onDisable() {
    // The engine may already be gone at this point; the id is cleared regardless, so that a later
    // enable registers afresh.
    if (Engine* e = Engine::tryCurrent(); e && system_ != 0) e->playerLoop().removeSystem(system_);
    system_ = 0;
}

void InstancingConsole::report() {
    const RendererManager* m = RendererManager::TryInstance();
    if (!m) {
        // With no manager the old lines are dropped, so a later manager's lines are logged even if
        // they read the same.
        shown_.clear();
        return;
    }
    std::vector<std::string> now = lines(*m, InstancedRendering::current().lastFrame());
    // Whole texts are compared, not positions: a changed count logs the line again, a changed
    // order of assets does not.
    for (const auto& l : now)
        if (std::find(shown_.begin(), shown_.end(), l) == shown_.end()) EngineLog::instance().info(l);
    shown_ = std::move(now);
}

} // namespace zq::app
