#pragma once
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zq {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between minValue and maxValue set by pressing or dragging along its
// rectangle (or its handle area); sends onValueChanged when the value changes.
class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public IMoveHandler {
public:
    const char* typeName() const override { return "Slider"; }
    UIEvent<float> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect, handleRect;

    void remapReferences(const ObjectRemap& copies) override;

    float value() const { return value_; }
    void setValue(float v, bool sendCallback = true);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnMove(AxisEventData& e) override;

private:
    void updateFromPointer(Vector2 p);
    float value_ = 0;
};

} // namespace zq
