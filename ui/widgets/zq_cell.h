#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/scroll_rect.h"
#include "ui/widgets/zq_cell_info.h"

namespace zq {

// One slot of a recycling list's layout: where data item i sits (its
// top-left corner relative to the content's, y up) and the item object bound
// to it while it is in view.
class ZqCell {
public:
    // A type of its own (the info by reference), apart from the item-change
    // callback's, so that the scripts see two callback types.
    using ClickCallback = Delegate<void(const ZqCellInfoPtr&)>;

    Vector2 pos;
    ZqCellInfoPtr info;
    // The click and drag handlers are on the bound object's body.
    bool _hasRegEvent = false;
    Ref<ScrollRect> _scrollRect;

    // Binds (or, with none, unbinds) the slot. A first binding, or one for
    // another scroll view, replaces four handlers on the event trigger of
    // the object's first child: a click that is not part of a drag reports
    // the info to onItemClick (when set), and drags go to the scroll view's
    // own drag handling, so that dragging an item scrolls the list. Objects
    // without children get no handlers.
    void SetInfo(ZqCellInfoPtr cellInfo, ScrollRect* scrollRect, const ClickCallback& onItemClick);
};

} // namespace zq
