/*
 * Resolves UI rectangles to screen pixels. frame() yields the pivot's screen position, the scale
 * and the local rectangle, and the queries for points, corners and sizes are worked out from it.
 * It climbs through the parents until a root canvas or the screen gives a starting frame, then
 * lays each rectangle into the one above. Frames are kept in cache_ under the engine's structure
 * and layout versions, so a change to a field has to go through set(), which moves the layout
 * version. Without a current engine every ask computes anew.
 */
#include "platform/ui/rect_transform.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"

#include <algorithm>

namespace zq {

namespace {
Vector2 screenSize() {
    if (Engine* e = Engine::tryCurrent())
        return {static_cast<float>(e->screen().width), static_cast<float>(e->screen().height)};
    return {1080, 1920};
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

void RectTransform::set(Vector2& field, Vector2 v) {
    // Setting an equal value leaves the layout version alone, so a layout pass that changes
    // nothing keeps the frames of all rectangles valid.
    if (field == v) return;
    field = v;
    if (Engine* e = Engine::tryCurrent()) e->noteLayoutChange();
}

void RectTransform::stretchToParent() {
    setAnchorMin({0, 0});
    setAnchorMax({1, 1});
    setSizeDelta({0, 0});
    setAnchoredPosition({0, 0});
}

RectTransform* RectTransform::parentRect() const {
    // A root canvas on the screen is placed by the screen, whatever its object hangs under; one in
    // world space still has a parent rectangle.
    if (auto* c = exactComponent<Canvas>(gameObject());
        c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        return nullptr;
    Transform* p = transform().parent();
    return p ? exactComponent<RectTransform>(p->gameObject()) : nullptr;
}

bool RectTransform::chainUnchanged(const Cache& c, Vector2 screen) const {
    if (c.manyCanvases || !(c.checkedScreen == screen)) return false;
    const Canvas* cv = c.checkedCanvas;
    // With no root canvas on the way up, the screen compared above is all that could have changed
    // unnoticed.
    return !cv || (cv->scaleFactor == c.checkedCanvasScale && static_cast<int>(cv->renderMode) == c.checkedCanvasMode);
}

// It copies from the parent's cache, so it may run only after the parent's frame() has refreshed
// that cache in the same ask.
void RectTransform::noteChain(Cache& c, Vector2 screen) const {
    c.checkedScreen = screen;
    // The nearest root canvas on the way up; a second one above it turns the shortcut off.
    const Cache* above = c.parent && !(c.rootCanvas && c.rootCanvas->renderMode != RenderMode::WorldSpace)
                             ? &c.parent->cache_
                             : nullptr;
    // A world-space root canvas below a screen canvas is such a case: the cache has room for one
    // scale and mode and cannot watch both.
    c.manyCanvases = above && (above->manyCanvases || (c.rootCanvas && above->checkedCanvas));
    if (c.rootCanvas) {
        c.checkedCanvas = c.rootCanvas;
        c.checkedCanvasScale = c.rootCanvas->scaleFactor;
        c.checkedCanvasMode = static_cast<int>(c.rootCanvas->renderMode);
    } else {
        c.checkedCanvas = above ? above->checkedCanvas : nullptr;
        c.checkedCanvasScale = above ? above->checkedCanvasScale : 0;
        c.checkedCanvasMode = above ? above->checkedCanvasMode : 0;
    }
}

RectTransform::Frame RectTransform::frame() const {
    Engine* e = Engine::tryCurrent();
    Cache& c = cache_;
    // Rectangles are asked for their frames many times between two changes:
    // then nothing on the way up needs looking at again.
    if (e && c.valid && c.structure == e->structureVersion() && c.checkedLayout == e->layoutVersion() &&
        chainUnchanged(c, screenSize()))
        return c.frame;
    const Vector3 ls = transform().localScale();
    // Past the shortcut, the inputs are compared by value: a change elsewhere moves the layout
    // version but leaves these equal, and the kept frame still serves.
    Inputs in{anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_, {ls.x, ls.y}, {}, 0};
    const std::uint64_t structure = e ? e->structureVersion() : 0;
    // Without an engine there is no version to compare, so the canvas and parent are looked up at
    // each ask and no kept frame counts as valid.
    if (!e || c.structure != structure) {
        c.structure = structure;
        c.valid = false;
        auto* canvas = exactComponent<Canvas>(gameObject());
        c.rootCanvas = canvas && canvas->isRootCanvas() ? canvas : nullptr;
        Transform* p = transform().parent();
        c.parent = p ? exactComponent<RectTransform>(p->gameObject()) : nullptr;
    }
    const bool onScreen = c.rootCanvas && c.rootCanvas->renderMode != RenderMode::WorldSpace;
    Frame parent;
    std::uint64_t parentStamp = 0;
    if (onScreen) {
        in.screen = screenSize();
        in.canvasScale = c.rootCanvas->scaleFactor;
    } else if (c.parent) {
        // The parent's frame comes before its stamp, because asking for it may raise the stamp.
        parent = c.parent->frame();
        parentStamp = c.parent->cache_.stamp;
    } else {
        // Without a rectangle above it the parent is the screen itself.
        in.screen = screenSize();
        parent = {{0, 0}, {1, 1}, {0, 0, in.screen.x, in.screen.y}};
    }
    if (e && c.valid && c.parentStamp == parentStamp && c.inputs == in) {
        // Only the marks are renewed here, so that the next ask can take the shortcut again.
        c.checkedLayout = e->layoutVersion();
        noteChain(c, screenSize());
        return c.frame;
    }
    const Frame f = onScreen ? screenFrame(in.screen, in.canvasScale) : layIn(parent);
    if (e) {
        // The children compare this stamp with the one they kept. It stays put when the new frame
        // equals a valid old one, which spares everything below from being laid out again.
        if (!c.valid || !(f == c.frame)) ++c.stamp;
        c.frame = f;
        c.inputs = in;
        c.parentStamp = parentStamp;
        c.valid = true;
        c.checkedLayout = e->layoutVersion();
        noteChain(c, screenSize());
    }
    return f;
}

RectTransform::Frame RectTransform::screenFrame(Vector2 s, float scaleFactor) {
    // A scale factor of zero or less counts as 1. On a 1080 by 1920 screen a factor of 2 puts the
    // pivot at (540, 960) and gives a rectangle of 540 by 960 units starting at (-270, -480).
    const float f = scaleFactor > 0 ? scaleFactor : 1;
    return {{s.x / 2, s.y / 2}, {f, f}, {-s.x / (2 * f), -s.y / (2 * f), s.x / f, s.y / f}};
}

RectTransform::Frame RectTransform::layIn(const Frame& parent) const {
    const Vector3 ls = transform().localScale();
    const Rect& pl = parent.local;
    // For a parent from x = -200 with width 400, anchors of 0.25 and 0.75 give a box from -100 to
    // 100. A size delta of 20 makes the width 220, and with the pivot at 0.5 and an anchored
    // position of 10 the pivot lands at x = 10.
    float boxMinX = pl.x + anchorMin_.x * pl.width, boxMaxX = pl.x + anchorMax_.x * pl.width;
    float boxMinY = pl.y + anchorMin_.y * pl.height, boxMaxY = pl.y + anchorMax_.y * pl.height;
    float w = boxMaxX - boxMinX + sizeDelta_.x, h = boxMaxY - boxMinY + sizeDelta_.y;
    Vector2 ref{lerp(boxMinX, boxMaxX, pivot_.x), lerp(boxMinY, boxMaxY, pivot_.y)};
    Vector2 pivotInParent = ref + anchoredPosition_;
    Frame f;
    // The pivot's place uses the parent's scale alone; the own scale enters only below, so the
    // rectangle grows around its pivot without moving it.
    f.origin = {parent.origin.x + pivotInParent.x * parent.scale.x,
                parent.origin.y + pivotInParent.y * parent.scale.y};
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.local = {-pivot_.x * w, -pivot_.y * h, w, h};
    return f;
}

Rect RectTransform::rect() const { return frame().local; }

Vector2 RectTransform::screenScale() const { return frame().scale; }

Rect RectTransform::screenRect() const {
    Frame f = frame();
    float x0 = f.origin.x + f.local.x * f.scale.x, x1 = f.origin.x + (f.local.x + f.local.width) * f.scale.x;
    float y0 = f.origin.y + f.local.y * f.scale.y, y1 = f.origin.y + (f.local.y + f.local.height) * f.scale.y;
    // A negative scale swaps the edges, and this puts them back in order: 300 and 100 become x =
    // 100 with width 200.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::array<Vector2, 4> RectTransform::worldCorners() const {
    Rect r = screenRect();
    return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
            Vector2{r.x + r.width, r.y}};
}

Vector2 RectTransform::screenToLocal(Vector2 s) const {
    Frame f = frame();
    // A scale of 0 cannot be inverted, so that axis answers 0, the pivot itself.
    return {f.scale.x != 0 ? (s.x - f.origin.x) / f.scale.x : 0,
            f.scale.y != 0 ? (s.y - f.origin.y) / f.scale.y : 0};
}

Vector2 RectTransform::localToScreen(Vector2 l) const {
    Frame f = frame();
    return {f.origin.x + l.x * f.scale.x, f.origin.y + l.y * f.scale.y};
}

bool RectTransform::containsScreenPoint(Vector2 s) const {
    Rect r = screenRect();
    // All four edges count as inside, so a point on the border shared by two rectangles lies in
    // both.
    return s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y && s.y <= r.y + r.height;
}

Vector2 RectTransform::anchorReference() const {
    if (auto* c = exactComponent<Canvas>(gameObject());
        c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        return {0, 0};
    Rect pl;
    if (RectTransform* pr = parentRect()) {
        pl = pr->rect();
    } else {
        // With no rectangle above, the anchors refer to the screen, measured from its bottom-left
        // corner as in frame().
        Vector2 s = screenSize();
        pl = {0, 0, s.x, s.y};
    }
    float boxMinX = pl.x + anchorMin_.x * pl.width, boxMaxX = pl.x + anchorMax_.x * pl.width;
    float boxMinY = pl.y + anchorMin_.y * pl.height, boxMaxY = pl.y + anchorMax_.y * pl.height;
    return {lerp(boxMinX, boxMaxX, pivot_.x), lerp(boxMinY, boxMaxY, pivot_.y)};
}

void RectTransform::setSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr{0, 0, 0, 0};
    // Without a parent rectangle its size counts as 0, and the size delta becomes the wanted size
    // itself.
    if (RectTransform* p = parentRect()) pr = p->rect();
    Vector2 d = sizeDelta_;
    // This undoes what layIn() adds: with anchors 0 and 1 in a parent 400 wide, a size of 300
    // needs a delta of -100.
    if (horizontal) d.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else d.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    setSizeDelta(d);
}

} // namespace zq
