/*
 * Writes the canvas order plus the offset to the listed renderers, at once when the offset is set,
 * or when update sees the canvas order differ from the cached one. With canvas order 10 and offset
 * 2, they get 12.
 */
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace zq {

void ZqUIFxSortingOrderCtrl::setSortingOrderOffset(int offset) {
    _sortingOrderOffset = offset;
    SetSortingOrder();
}

void ZqUIFxSortingOrderCtrl::SetSortingOrder() {
    // Only an absent list is filled; an empty one counts as listed. Renderers added under the
    // object after that are not picked up.
    if (!listRenderer) {
        listRenderer.emplace();
        for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(false)) listRenderer->emplace_back(r);
    }
    const Canvas* c = canvas.get();
    if (!c) return;
    for (const auto& ref : *listRenderer)
        if (Renderer* r = ref.get()) r->sortingOrder = c->sortingOrder + _sortingOrderOffset;
}

void ZqUIFxSortingOrderCtrl::update() {
    const Canvas* c = canvas.get();
    if (!c || c->sortingOrder == cachedCanvasSortingOrder) return;
    cachedCanvasSortingOrder = c->sortingOrder;
    SetSortingOrder();
}

void ZqUIFxSortingOrderCtrl::remapReferences(const ObjectRemap& copies) {
    copies.apply(canvas);
    if (listRenderer)
        for (auto& r : *listRenderer) copies.apply(r);
}

} // namespace zq
