#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <array>
#include <cstdint>

namespace zq {

class Canvas;

// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Coordinates: every rectangle resolves to screen pixels, origin at the
// bottom-left of the screen, y up. The root canvas spans the screen (divided
// by its scale factor in its own units); a child's anchors pick a box inside
// the parent's rectangle, the anchored position places the pivot relative to
// the anchor reference point, and the size delta is added to the anchor
// box's size. The object's Transform contributes its local scale (x, y),
// applied around the pivot; its local position is not used by UI objects.
//
// Each change through a setter (or of the Transform's scale) moves the
// engine's layout version, so that what is derived from many rectangles at
// once (the rays' rectangles) is kept until one of them changes.
class RectTransform final : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchorMin(Vector2 v) { set(anchorMin_, v); }
    void setAnchorMax(Vector2 v) { set(anchorMax_, v); }
    void setPivot(Vector2 v) { set(pivot_, v); }
    void setSizeDelta(Vector2 v) { set(sizeDelta_, v); }
    void setAnchoredPosition(Vector2 v) { set(anchoredPosition_, v); }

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
        bool operator==(const Frame&) const = default;
    };
    // What a frame is made from besides the parent's frame: the fields
    // above, the Transform's scale, and for a rectangle on the screen itself
    // (a root canvas, or no rectangle above) the screen and canvas scale.
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, scale;
        Vector2 screen;
        float canvasScale = 0;
        bool operator==(const Inputs&) const = default;
    };
    // The last frame, kept while nothing it was made from has changed:
    // rectangles are asked for their frames many times a frame (layout,
    // meshes, every ray), each through all the rectangles above them. The
    // canvas and the parent rectangle are found again whenever the engine's
    // structure version moves; the inputs and the parent's stamp are
    // compared at each ask. A copy (an instantiated object) starts empty.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        std::uint64_t structure = 0;
        const Canvas* rootCanvas = nullptr;
        const RectTransform* parent = nullptr;
        bool valid = false;
        Inputs inputs;
        std::uint64_t parentStamp = 0;
        Frame frame;
        std::uint64_t stamp = 0; // counts the changes of frame
        // The layout version at which this frame and every frame above it
        // were last checked. While it and the structure version stand, only
        // the screen and the fields of the root canvas on the way up (which
        // move no version) can change the frame: they are kept to compare.
        // With more than one root canvas above, every ask checks the chain.
        std::uint64_t checkedLayout = 0;
        Vector2 checkedScreen;
        const Canvas* checkedCanvas = nullptr;
        float checkedCanvasScale = 0;
        int checkedCanvasMode = 0;
        bool manyCanvases = false;
    };
    bool chainUnchanged(const Cache& c, Vector2 screen) const;
    void noteChain(Cache& c, Vector2 screen) const;
    void set(Vector2& field, Vector2 v);
    Frame frame() const;
    static Frame screenFrame(Vector2 screen, float scaleFactor);
    Frame layIn(const Frame& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{0, 0};
    mutable Cache cache_;
};

} // namespace zq
