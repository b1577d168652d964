/*
 * Turns a requested value or a drag along the bar into a stored value from 0 to 1. A drag ends in
 * setValue() with the callback on, so it is limited, snapped and reported like a value set by
 * code.
 */
#include "platform/ui/scrollbar.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zq {

void Scrollbar::setValue(float v, bool send) {
    if (!std::isfinite(v)) return;
    if (v < 0) {
        pinned_ = true;
        value_ = 0;
        if (send) onValueChanged.Invoke(0);
        return;
    }
    if (send) pinned_ = false;
    v = std::clamp(v, 0.0f, 1.0f);
    // Five steps leave four intervals: 0.3 becomes round(1.2) / 4 = 0.25. The comparison below
    // comes after the snapping, so a change within one step is not reported.
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    if (send) onValueChanged.Invoke(v);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    Vector2 d = e.position - last_;
    last_ = e.position;
    bool horiz = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    // The handle covers its share of the track, and the value spans the rest: a bar 200 long with
    // size 0.2 leaves 160, so a drag of 40 moves the value by 0.25.
    float span = (horiz ? r.width : r.height) * (1 - size);
    if (span <= 0) return;
    float move = (horiz ? d.x : d.y) / span;
    if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom)
        move = -move;
    setValue(value_ + move);
}

} // namespace zq
