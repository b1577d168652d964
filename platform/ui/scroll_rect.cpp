/*
 * Moves a content rectangle under a view and keeps scrollbars and listeners in step with it.
 * Dragging, wheel scrolling and setting the normalized position end in moveBy(), which shifts the
 * content, clamps it, updates the bars, records the state and reports it. Bars answer through
 * onBar(), which does nothing while syncing_ is set. The late update catches what other code
 * changed: it links newly named bars, clamps, holds pinned ends and reports if the recorded state
 * differs.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

#include <algorithm>

namespace zq {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

void ScrollRect::moveBy(Vector2 d) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    RectTransform* parent = c->parentRect();
    // The distance comes in screen units and the anchored position is in the parent's, so it is
    // divided by the parent's scale: at scale 2, a drag of 30 moves the anchored position by 15. A
    // scale of zero leaves that axis where it is.
    Vector2 s = parent ? parent->screenScale() : Vector2{1, 1};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->setAnchoredPosition(c->anchoredPosition() + Vector2{s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0});
    if (movementType != MovementType::Unrestricted) clamp();
    syncBars();
    // Recorded before the event goes out, so the next late update does not send this move again,
    // and a listener that moves the content leaves its own newer record in place.
    remember();
    onValueChanged.Invoke(normalizedPosition());
}

ScrollRect::Sent ScrollRect::now() const {
    Sent s;
    if (RectTransform* c = content.get()) {
        s.position = c->anchoredPosition();
        s.content = c->screenRect();
    }
    if (RectTransform* v = view()) s.view = v->screenRect();
    return s;
}

void ScrollRect::remember() { sent_ = now(); }

void ScrollRect::clamp() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    // Both rectangles are in screen space, and the shift is the smallest that closes a gap. For a
    // view from 0 to 100 and content 300 wide, content at x 10 shifts by -10, and content at -250,
    // whose right edge is at 50, shifts by 50.
    Rect cr = c->screenRect(), vr = v->screenRect();
    Vector2 fix{0, 0};
    // Content smaller than the view keeps its top-left corner at the view's.
    if (cr.width <= vr.width) fix.x = vr.x - cr.x;
    else if (cr.x > vr.x) fix.x = vr.x - cr.x;
    else if (cr.x + cr.width < vr.x + vr.width) fix.x = vr.x + vr.width - (cr.x + cr.width);
    // Screen y grows upward here, so the top edge is y + height and short content is aligned by
    // that edge.
    if (cr.height <= vr.height) fix.y = (vr.y + vr.height) - (cr.y + cr.height);
    else if (cr.y + cr.height < vr.y + vr.height) fix.y = (vr.y + vr.height) - (cr.y + cr.height);
    else if (cr.y > vr.y) fix.y = vr.y - cr.y;
    RectTransform* parent = c->parentRect();
    Vector2 s = parent ? parent->screenScale() : Vector2{1, 1};
    c->setAnchoredPosition(c->anchoredPosition() +
                           Vector2{s.x != 0 ? fix.x / s.x : 0, s.y != 0 ? fix.y / s.y : 0});
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {0, 0};
    Rect cr = c->screenRect(), vr = v->screenRect();
    // The overflow is the distance the content can travel. Content 300 wide at x -50 in a view 100
    // wide at 0 gives 50 / 200 = 0.25. Without overflow the axis reads 0, which also avoids
    // dividing by zero.
    float hx = cr.width - vr.width, hy = cr.height - vr.height;
    return {hx > 0 ? (vr.x - cr.x) / hx : 0, hy > 0 ? (vr.y - cr.y) / hy : 0};
}

void ScrollRect::setNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    Rect cr = c->screenRect(), vr = v->screenRect();
    float hx = std::max(0.0f, cr.width - vr.width), hy = std::max(0.0f, cr.height - vr.height);
    // The inverse of normalizedPosition(): an overflow of 200 and n.x of 0.25 want the content 50
    // to the left of the view's edge.
    float wantX = vr.x - std::clamp(n.x, 0.0f, 1.0f) * hx, wantY = vr.y - std::clamp(n.y, 0.0f, 1.0f) * hy;
    // moveBy() reports even for a distance of zero, so setting the current position still sends
    // onValueChanged.
    moveBy({horizontal ? wantX - cr.x : 0, vertical ? wantY - cr.y : 0});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    if (Scrollbar* h = horizontalScrollbar.get()) h->unpin();
    if (Scrollbar* vs = verticalScrollbar.get()) vs->unpin();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled()) moveBy(e.delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Vector2 d = e.scrollDelta * scrollSensitivity;
    // Wheel up shows what is above: the content moves down.
    moveBy({-d.x, -d.y});
}

void ScrollRect::syncBars() {
    Vector2 n = normalizedPosition();
    syncing_ = true;
    // Written without the callback, because a bar with 5 steps turns 0.3 into 0.25 and would pull
    // the content there if it reported back.
    if (Scrollbar* h = horizontalScrollbar.get()) h->setValue(n.x, false);
    if (Scrollbar* vs = verticalScrollbar.get()) vs->setValue(n.y, false);
    syncing_ = false;
}

void ScrollRect::onBar(bool isVertical, float value) {
    if (syncing_) return;
    // Starts from the current position so that the axis the bar does not control stays put.
    Vector2 n = normalizedPosition();
    (isVertical ? n.y : n.x) = value;
    setNormalizedPosition(n);
}

void ScrollRect::linkBars() {
    Scrollbar* h = horizontalScrollbar.get();
    Scrollbar* v = verticalScrollbar.get();
    // Called on each late update, so unchanged bars return here. The Refs are compared as well as
    // the raw pointers: if a Ref no longer yields the bar that was linked, the listeners are
    // attached afresh.
    if (h == linkedH_ && v == linkedV_ && linkedHRef_.get() == linkedH_ && linkedVRef_.get() == linkedV_) return;
    unlinkBars();
    // The listeners keep a Ref and test it on each call, so they do not depend on this view still
    // being there.
    Ref<ScrollRect> self(this);
    if (h) {
        linkH_ = h->onValueChanged.AddListener([self](float x) {
            if (ScrollRect* s = self.get()) s->onBar(false, x);
        });
        linkedH_ = h;
        linkedHRef_ = h;
    }
    if (v) {
        linkV_ = v->onValueChanged.AddListener([self](float y) {
            if (ScrollRect* s = self.get()) s->onBar(true, y);
        });
        linkedV_ = v;
        linkedVRef_ = v;
    }
}

void ScrollRect::unlinkBars() {
    // Goes through the Refs, since the raw pointers are kept for comparison and may outlast the
    // bar.
    if (Scrollbar* h = linkedHRef_.get()) h->onValueChanged.RemoveListener(linkH_);
    if (Scrollbar* v = linkedVRef_.get()) v->onValueChanged.RemoveListener(linkV_);
    linkedH_ = linkedV_ = nullptr;
    linkedHRef_ = nullptr;
    linkedVRef_ = nullptr;
    linkH_ = linkV_ = 0;
}

void ScrollRect::onEnable() {
    linkBars();
    // Takes the present state as the starting point, so enabling the view is not itself reported
    // as a move.
    remember();
}

void ScrollRect::onDisable() { unlinkBars(); }

void ScrollRect::lateUpdate() {
    linkBars();
    RectTransform* c = content.get();
    if (!c || !view()) return;
    if (movementType != MovementType::Unrestricted && !dragging_) clamp();
    Vector2 n = normalizedPosition();
    Scrollbar* h = horizontalScrollbar.get();
    Scrollbar* v = verticalScrollbar.get();
    // A pinned bar holds its axis at 0 when the content's size changes, while the other axis keeps
    // its position.
    if ((h && h->pinned() && n.x != 0) || (v && v->pinned() && n.y != 0)) {
        syncing_ = true;
        setNormalizedPosition({h && h->pinned() ? 0 : n.x, v && v->pinned() ? 0 : n.y});
        syncing_ = false;
        n = normalizedPosition();
    }
    syncBars();
    // Moves by other means (code setting the content's place, a tween, a
    // change of size) are sent once, as the view's own are.
    Sent now_ = now();
    // A move that moveBy() already sent matches here, since it called remember().
    if (now_ == sent_) return;
    sent_ = now_;
    onValueChanged.Invoke(n);
}

void ScrollRect::remapReferences(const ObjectRemap& copies) {
    copies.apply(content);
    copies.apply(viewport);
    copies.apply(horizontalScrollbar);
    copies.apply(verticalScrollbar);
}

} // namespace zq
