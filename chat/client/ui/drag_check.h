#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_interfaces.h"

#include <functional>

namespace zq {
class ScrollRect;
}

namespace zq::parlo {

// A drag detector without drag logic of its own: the chat window uses the
// drag-aware scroll views; nothing sets its callbacks.
class DragCheck : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    const char* typeName() const override { return "DragCheck"; }
    Ref<ScrollRect> scrollRect;
    std::function<void(float)> horizontalDrag;
    std::function<void()> horizontalDragEnd;

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

} // namespace zq::parlo
