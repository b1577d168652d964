/*
 * Queues dirty graphics and drains the queues in the late update, layout before rebuilds.
 */
#include "platform/ui/canvas_update_registry.h"

#include "platform/ui/graphic.h"

namespace zq {

CanvasUpdateRegistry::CanvasUpdateRegistry(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::LateUpdate, "canvas update", [this] { PerformUpdate(); });
}

// The system's callback captures this, so it must not outlive the registry.
CanvasUpdateRegistry::~CanvasUpdateRegistry() { engine_.playerLoop().removeSystem(system_); }

void CanvasUpdateRegistry::add(Graphic& g, bool layout) { (layout ? layout_ : graphics_).emplace_back(g); }

void CanvasUpdateRegistry::PerformUpdate() {
    // Taken out first: marks made by the pass itself belong to the next one.
    std::vector<Ref<Graphic>> layout;
    layout.swap(layout_);
    // Counts a pass whenever something was queued, even if every entry is then skipped.
    if (!layout.empty()) ++layoutPasses_;
    for (auto& r : layout)
        if (Graphic* g = r.get(); g && g->layoutDirty()) g->RunLayoutPass();
    std::vector<Ref<Graphic>> graphics;
    // Swapped only after the layouts ran, so graphics they queue for rebuilding are still handled
    // in this pass.
    graphics.swap(graphics_);
    for (auto& r : graphics)
        if (Graphic* g = r.get(); g && (g->verticesDirty() || g->materialDirty())) g->Rebuild();
}

} // namespace zq
