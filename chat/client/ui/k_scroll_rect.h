#pragma once
#include "platform/ui/scroll_rect.h"

#include <functional>

namespace zq::parlo {

// The chat lists' scroll view: a drag within angleLimit of the horizontal
// (10 degrees) is a sideways drag that the window uses to slide panels and
// rows; a steeper one scrolls. With vertical scrolling forbidden only drags
// within 45 degrees of the horizontal do anything, and once a drag has turned
// sideways it no longer scrolls.
class KScrollRect : public ScrollRect {
public:
    const char* typeName() const override { return "KScrollRect"; }

    float angleLimit = 0.17453292f;
    float angleLimitWhenVerticalForbidden = 0.7853982f;
    bool forbiddenVerticalScroll = false;

    std::function<void(PointerEventData&)> dragStart;
    // The pointer's own horizontal movement since the previous drag event.
    std::function<void(float)> horizontalDrag;
    std::function<void()> horizontalDragEnd, verticalDragEnd;

    void SetVerticalScrollState(bool forbinden) { forbiddenVerticalScroll = forbinden; }
    bool horizontalMove() const { return horizontalMove_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    Vector2 dragStartPostion_;
    bool horizontalMove_ = false;
};

} // namespace zq::parlo
