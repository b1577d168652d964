/*
 * Connects a control's event trigger to a scroll view above it. Enabling looks the view up and, if
 * it is a new one, ForwardDrags installs three listeners that hand their events straight on.
 */
#include "ui/widgets/zq_draggable_item.h"

#include "platform/engine/game_object.h"
#include "platform/ui/scroll_rect.h"
#include "ui/zq_ui_event_trigger.h"

namespace zq {

void ZqDraggableItem::onEnable() {
    ZqUIEventTrigger& trigger = ZqUIEventTrigger::Get(gameObject());
    ScrollRect* found = gameObject().getComponentInParent<ScrollRect>();
    // With the same view as before the listeners stay as they are; with none found, earlier ones
    // stay too.
    if (!found || found == scrollRect_.get()) return;
    scrollRect_ = found;
    ForwardDrags(trigger, found);
}

void ZqDraggableItem::ForwardDrags(ZqUIEventTrigger& trigger, ScrollRect* scrollRect) {
    Ref<ScrollRect> view(scrollRect);
    // Without the removal, a second call would pass every drag on twice.
    trigger.onBeginDrag.RemoveAllListeners();
    trigger.onBeginDrag.AddListener([view](PointerEventData& e) {
        if (ScrollRect* s = view.get()) s->OnBeginDrag(e);
    });
    trigger.onDrag.RemoveAllListeners();
    trigger.onDrag.AddListener([view](PointerEventData& e) {
        if (ScrollRect* s = view.get()) s->OnDrag(e);
    });
    trigger.onEndDrag.RemoveAllListeners();
    trigger.onEndDrag.AddListener([view](PointerEventData& e) {
        if (ScrollRect* s = view.get()) s->OnEndDrag(e);
    });
}

} // namespace zq
