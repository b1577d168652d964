/*
 * Splits one drag between scrolling and sideways movement by its angle from the start point,
 * measured afresh on each move. The base class sees the begin and the end of the drag, but only
 * the steep moves in between.
 */
#include "chat/client/ui/k_scroll_rect.h"

#include "chat/client/data/chat_log.h"

#include <cmath>
#include <numbers>

namespace zq::parlo {

void KScrollRect::OnBeginDrag(PointerEventData& e) {
    if (dragStart) dragStart(e);
    horizontalMove_ = false;
    scrollSensitivity = 1;
    dragStartPostion_ = e.position;
    ScrollRect::OnBeginDrag(e);
}

void KScrollRect::OnDrag(PointerEventData& e) {
    Vector2 d = e.position - dragStartPostion_;
    if (d.x == 0 && d.y == 0) return;
    const float pi = std::numbers::pi_v<float>;
    // The absolute angle runs from 0 (right) to pi (left), so both ends count as flat: with the
    // default limits (100, 10) gives 0.0997 and goes sideways, while (100, 30) gives 0.29 and
    // scrolls.
    float a = std::fabs(std::atan2(d.y, d.x));
    if (a > angleLimit && a < pi - angleLimit && !horizontalMove_ && !forbiddenVerticalScroll) {
        ScrollRect::OnDrag(e);
        return;
    }
    // A steep move gets here when scrolling is forbidden or the drag has already turned sideways;
    // it is dropped.
    if (a > angleLimitWhenVerticalForbidden && a < pi - angleLimitWhenVerticalForbidden) return;
    horizontalMove_ = true;
    scrollSensitivity = 20;
    if (horizontalDrag) horizontalDrag(e.delta.x);
}

void KScrollRect::OnEndDrag(PointerEventData& e) {
    ChatLog::Debug("drag end at " + std::to_string(e.position.x) + ", " + std::to_string(e.position.y));
    ScrollRect::OnEndDrag(e);
    if (horizontalMove_) {
        if (horizontalDragEnd) horizontalDragEnd();
    } else if (verticalDragEnd) {
        verticalDragEnd();
    }
}

} // namespace zq::parlo
