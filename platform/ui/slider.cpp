/*
 * Keeps a value within its bounds, shows it in the fill rectangle and reports changes. Pointer
 * places and axis moves both end in setValue(), which does the clamping, rounding, filling and
 * sending.
 */
#include "platform/ui/slider.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zq {

void Slider::setValue(float v, bool send) {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) return;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // An equal value returns before the fill is touched, so fillRect has to be assigned before the
    // value for the fill to show it.
    if (v == value_) return;
    value_ = v;
    if (RectTransform* f = fillRect.get()) {
        f->setAnchorMin({0, 0});
        f->setAnchorMax({normalizedValue(), 1});
    }
    if (send) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // Holds for reversed bounds too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::updateFromPointer(Vector2 p) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    float n = 0;
    switch (direction) {
    case SliderDirection::LeftToRight:
        // On a rectangle from x 0 to 200, a press at 50 gives 0.25, or 0.75 from right to left.
        // Places outside it are limited later by setNormalizedValue().
        n = r.width > 0 ? (p.x - r.x) / r.width : 0;
        break;
    case SliderDirection::RightToLeft:
        n = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
        break;
    case SliderDirection::BottomToTop:
        n = r.height > 0 ? (p.y - r.y) / r.height : 0;
        break;
    case SliderDirection::TopToBottom:
        n = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
        break;
    }
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Asked again because the base's early return does not end this method.
    if (IsInteractable()) updateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) updateFromPointer(e.position);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsInteractable()) return;
    // With reversed bounds the tenth is negative, so Right and Up still lead toward maxValue.
    float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
    if (e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up) setValue(value_ + step);
    else if (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Down) setValue(value_ - step);
}

void Slider::remapReferences(const ObjectRemap& copies) {
    Selectable::remapReferences(copies);
    copies.apply(fillRect);
    copies.apply(handleRect);
}

} // namespace zq
