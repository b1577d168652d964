#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/scroll_rect.h"

namespace zq {

class ZqUIEventTrigger;

// Lets a control inside a list item pass its drags on to the enclosing
// scroll view: each time it is enabled it finds the nearest scroll view on
// its object or above and, when that is another than before, replaces the
// begin-drag, drag and end-drag handlers of its own event trigger.
class ZqDraggableItem : public Component {
public:
    ZqDraggableItem() = default;
    // A copy finds its own scroll view when it is enabled.
    ZqDraggableItem(const ZqDraggableItem& o) : Component(o) {}
    const char* typeName() const override { return "ZqDraggableItem"; }
    void onEnable() override;

    ScrollRect* scrollRect() const { return scrollRect_.get(); }

    // Replaces the trigger's begin-drag, drag and end-drag handlers with ones
    // that pass the events to the scroll view while it lives.
    static void ForwardDrags(ZqUIEventTrigger& trigger, ScrollRect* scrollRect);

private:
    Ref<ScrollRect> scrollRect_;
};

} // namespace zq
