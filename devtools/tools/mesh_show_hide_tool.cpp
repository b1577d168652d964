/*
 * Runs a clock from zero at each enabling and compares it every frame with each item's delay and
 * duration. Enabling hides the items that have a delay, and update then shows and hides them as
 * the clock passes their times; an item without an object is skipped and reported once.
 */
#include "devtools/tools/mesh_show_hide_tool.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"

#include <string>

namespace zq {

void MeshShowHideTool::warnMissing(std::size_t index) {
    // Grown here so that items added after enabling get a flag too.
    if (warned_.size() < listMeshItem.size()) warned_.resize(listMeshItem.size(), false);
    if (warned_[index]) return;
    warned_[index] = true;
    EngineLog::instance().warning("MeshShowHideTool on " + gameObject().name() + ": item " + std::to_string(index) +
                                  " has no mesh object");
}

void MeshShowHideTool::onEnable() {
    calcTime = 0;
    for (std::size_t i = 0; i < listMeshItem.size(); ++i) {
        const MeshItem& item = listMeshItem[i];
        if (item.showDelay <= kNone) continue;
        if (GameObject* g = item.mesh.get()) g->setActive(false);
        else warnMissing(i);
    }
}

void MeshShowHideTool::update() {
    calcTime += Engine::current().time().deltaTime();
    for (std::size_t i = 0; i < listMeshItem.size(); ++i) {
        const MeshItem& item = listMeshItem[i];
        GameObject* g = item.mesh.get();
        if (!g) {
            warnMissing(i);
            continue;
        }
        const bool shown = g->activeSelf();
        // With a delay of 1 and a duration of 2 the mesh is shown between 1 and 3 s and hidden
        // after 3.
        if (!shown && calcTime > item.showDelay &&
            (item.duration < 0 || calcTime < item.showDelay + item.duration)) {
            g->setActive(true);
        } else if (shown && item.duration > kNone && calcTime > item.showDelay + item.duration) {
            g->setActive(false);
        }
    }
}

void MeshShowHideTool::remapReferences(const ObjectRemap& copies) {
    for (MeshItem& item : listMeshItem) copies.apply(item.mesh);
}

} // namespace zq
