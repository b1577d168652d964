#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zq {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value from 0 to 1 with a handle of relative size `size`; dragging along
// its rectangle moves it.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    const char* typeName() const override { return "Scrollbar"; }
    UIEvent<float> onValueChanged;
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    float size = 0.2f;
    int numberOfSteps = 0;

    float value() const { return value_; }
    void setValue(float v, bool sendCallback = true);

    void OnBeginDrag(PointerEventData& e) override { last_ = e.position; }
    void OnDrag(PointerEventData& e) override;

private:
    float value_ = 0;
    Vector2 last_;
};

} // namespace zq
