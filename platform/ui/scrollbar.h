#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zq {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value from 0 to 1 with a handle of relative size `size`; dragging along
// its rectangle moves it, and a scroll view that names it follows it.
//
// A value below 0 sets 0, always reports (also when the value was 0
// already) and pins the bar: the scroll view that names it keeps its content
// at the bottom or left end through later content changes, until the value
// is set again with a callback, the bar is dragged or the view is dragged.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    const char* typeName() const override { return "Scrollbar"; }
    UIEvent<float> onValueChanged;
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    float size = 0.2f;
    int numberOfSteps = 0;

    float value() const { return value_; }
    // Without the callback (the view reporting its position) the pin stays.
    void setValue(float v, bool sendCallback = true);
    bool pinned() const { return pinned_; }
    void unpin() { pinned_ = false; }

    void OnBeginDrag(PointerEventData& e) override {
        last_ = e.position;
        pinned_ = false;
    }
    void OnDrag(PointerEventData& e) override;

private:
    float value_ = 0;
    bool pinned_ = false;
    Vector2 last_;
};

} // namespace zq
