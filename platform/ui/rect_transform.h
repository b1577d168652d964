#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <array>

namespace zq {

// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Coordinates: every rectangle resolves to screen pixels, origin at the
// bottom-left of the screen, y up. The root canvas spans the screen (divided
// by its scale factor in its own units); a child's anchors pick a box inside
// the parent's rectangle, the anchored position places the pivot relative to
// the anchor reference point, and the size delta is added to the anchor
// box's size. The object's Transform contributes its local scale (x, y),
// applied around the pivot; its local position is not used by UI objects.
class RectTransform final : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    // Stretches over the whole parent (anchors 0..1, no size delta).
    void stretchToParent();

    // The rectangle in its own units, relative to the pivot.
    Rect rect() const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vector2, 4> worldCorners() const;
    // Screen pixels per own unit along x and y.
    Vector2 screenScale() const;
    // A screen point in own units relative to the pivot, and back.
    Vector2 screenToLocal(Vector2 screen) const;
    Vector2 localToScreen(Vector2 local) const;
    bool containsScreenPoint(Vector2 screen) const;

    // The parent's rectangle transform; null at a canvas root or without one.
    RectTransform* parentRect() const;

    void setSizeWithCurrentAnchors(bool horizontal, float size);

    // The point, in the parent's own units relative to its pivot, that the
    // anchored position is measured from (the anchor box's point under the
    // pivot); the object's local position is this plus the anchored position.
    // (0, 0) for a root canvas, which the screen places.
    Vector2 anchorReference() const;

private:
    struct Frame {
        Vector2 origin; // screen position of the pivot
        Vector2 scale;  // screen pixels per unit
        Rect local;     // own rectangle relative to the pivot
    };
    Frame frame() const;
};

} // namespace zq
