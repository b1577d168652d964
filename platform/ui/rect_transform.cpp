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

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

RectTransform* RectTransform::parentRect() const {
    if (auto* c = exactComponent<Canvas>(gameObject());
        c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        return nullptr;
    Transform* p = transform().parent();
    return p ? exactComponent<RectTransform>(p->gameObject()) : nullptr;
}

RectTransform::Frame RectTransform::frame() const {
    Vector3 ls = transform().localScale();
    if (auto* c = exactComponent<Canvas>(gameObject());
        c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) {
        Vector2 s = screenSize();
        float f = c->scaleFactor > 0 ? c->scaleFactor : 1;
        return {{s.x / 2, s.y / 2}, {f, f}, {-s.x / (2 * f), -s.y / (2 * f), s.x / f, s.y / f}};
    }
    Frame parent;
    if (RectTransform* pr = parentRect()) {
        parent = pr->frame();
    } else {
        // Without a rectangle above it the parent is the screen itself.
        Vector2 s = screenSize();
        parent = {{0, 0}, {1, 1}, {0, 0, s.x, s.y}};
    }
    const Rect& pl = parent.local;
    float boxMinX = pl.x + anchorMin.x * pl.width, boxMaxX = pl.x + anchorMax.x * pl.width;
    float boxMinY = pl.y + anchorMin.y * pl.height, boxMaxY = pl.y + anchorMax.y * pl.height;
    float w = boxMaxX - boxMinX + sizeDelta.x, h = boxMaxY - boxMinY + sizeDelta.y;
    Vector2 ref{lerp(boxMinX, boxMaxX, pivot.x), lerp(boxMinY, boxMaxY, pivot.y)};
    Vector2 pivotInParent = ref + anchoredPosition;
    Frame f;
    f.origin = {parent.origin.x + pivotInParent.x * parent.scale.x,
                parent.origin.y + pivotInParent.y * parent.scale.y};
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.local = {-pivot.x * w, -pivot.y * h, w, h};
    return f;
}

Rect RectTransform::rect() const { return frame().local; }

Vector2 RectTransform::screenScale() const { return frame().scale; }

Rect RectTransform::screenRect() const {
    Frame f = frame();
    float x0 = f.origin.x + f.local.x * f.scale.x, x1 = f.origin.x + (f.local.x + f.local.width) * f.scale.x;
    float y0 = f.origin.y + f.local.y * f.scale.y, y1 = f.origin.y + (f.local.y + f.local.height) * f.scale.y;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::array<Vector2, 4> RectTransform::worldCorners() const {
    Rect r = screenRect();
    return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
            Vector2{r.x + r.width, r.y}};
}

Vector2 RectTransform::screenToLocal(Vector2 s) const {
    Frame f = frame();
    return {f.scale.x != 0 ? (s.x - f.origin.x) / f.scale.x : 0,
            f.scale.y != 0 ? (s.y - f.origin.y) / f.scale.y : 0};
}

Vector2 RectTransform::localToScreen(Vector2 l) const {
    Frame f = frame();
    return {f.origin.x + l.x * f.scale.x, f.origin.y + l.y * f.scale.y};
}

bool RectTransform::containsScreenPoint(Vector2 s) const {
    Rect r = screenRect();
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
        Vector2 s = screenSize();
        pl = {0, 0, s.x, s.y};
    }
    float boxMinX = pl.x + anchorMin.x * pl.width, boxMaxX = pl.x + anchorMax.x * pl.width;
    float boxMinY = pl.y + anchorMin.y * pl.height, boxMaxY = pl.y + anchorMax.y * pl.height;
    return {lerp(boxMinX, boxMaxX, pivot.x), lerp(boxMinY, boxMaxY, pivot.y)};
}

void RectTransform::setSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr{0, 0, 0, 0};
    if (RectTransform* p = parentRect()) pr = p->rect();
    if (horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

} // namespace zq
