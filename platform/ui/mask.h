#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// Clips what is below it to its object's rectangle: children outside it are
// neither drawn (in the stand-in: Contains says so) nor hit by rays. Covers
// both the graphic-shaped mask and the rectangular one; the stand-in clips
// to the rectangle in both cases.
class Mask : public Component {
public:
    const char* typeName() const override { return "Mask"; }
    bool showMaskGraphic = true;
    bool Contains(Vector2 screenPoint) const;
};

} // namespace zq
