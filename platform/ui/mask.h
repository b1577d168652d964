#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// Clips what is below it to its object's rectangle: children outside it are
// neither drawn (in the stand-in: Contains says so) nor hit by rays. The
// stencil mask clips to its graphic, which the stand-in takes as its
// rectangle.
class Mask : public Component {
public:
    const char* typeName() const override { return "Mask"; }
    bool showMaskGraphic = true;
    virtual bool Contains(Vector2 screenPoint) const;
};

// The rectangular mask: clips to its rectangle shrunk by padding (left,
// bottom, right, top, in its own units; negative values grow it).
class RectMask2D : public Mask {
public:
    const char* typeName() const override { return "RectMask2D"; }
    Vector4 padding;
    // The clip rectangle in screen pixels.
    Rect canvasRect() const;
    bool Contains(Vector2 screenPoint) const override;
};

} // namespace zq
