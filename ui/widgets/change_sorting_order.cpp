/*
 * Rebuilds the renderer list from the object's subtree and writes the order once, so renderers
 * added later keep their own.
 */
#include "ui/widgets/change_sorting_order.h"

#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"

namespace zq {

void ChangeSortingOrder::start() {
    listRenderer.clear();
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(false)) {
        listRenderer.emplace_back(r);
        r->sortingOrder = sortingOrder;
    }
}

} // namespace zq
