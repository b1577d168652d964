/*
 * Ties a list slot to an item object and puts the click and drag handlers on that object's first
 * child.
 */
#include "ui/widgets/zq_cell.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/widgets/zq_draggable_item.h"
#include "ui/zq_ui_event_trigger.h"

namespace zq {

void ZqCell::SetInfo(ZqCellInfoPtr cellInfo, ScrollRect* scrollRect, const ClickCallback& onItemClick) {
    info = std::move(cellInfo);
    if (!info) {
        // Clearing the flag makes the next binding register its handlers anew.
        _hasRegEvent = false;
        return;
    }
    GameObject* obj = info->obj.get();
    // Refreshed ahead of the early return below, so it is set even when the handlers stay as they
    // are.
    info->transCell = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (_hasRegEvent && _scrollRect.get() == scrollRect) return;
    if (!obj || obj->transform().childCount() == 0) return;
    ZqUIEventTrigger& trigger = ZqUIEventTrigger::Get(obj->transform().getChild(0));
    Ref<ScrollRect> view(scrollRect);
    trigger.onClick.RemoveAllListeners();
    trigger.onClick.AddListener([bound = info, onItemClick](PointerEventData& e) {
        if (onItemClick && !e.dragging) onItemClick(bound);
    });
    ZqDraggableItem::ForwardDrags(trigger, scrollRect);
    _hasRegEvent = true;
    _scrollRect = view;
}

} // namespace zq
