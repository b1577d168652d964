/*
 * Tests screen points against the object's rectangle, which the rectangular mask first shrinks by
 * its padding; without a RectTransform both masks let every point through.
 */
#include "platform/ui/mask.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace zq {

bool Mask::Contains(Vector2 p) const {
    auto* rt = exactComponent<RectTransform>(gameObject());
    return !rt || rt->containsScreenPoint(p);
}

Rect RectMask2D::canvasRect() const {
    auto* rt = exactComponent<RectTransform>(gameObject());
    if (!rt) return {};
    const Rect r = rt->screenRect();
    const Vector2 s = rt->screenScale();
    // Padding is in own units and the result in pixels: a left padding of 10 at scale 2 moves the
    // left edge by 20.
    return {r.x + padding.x * s.x, r.y + padding.y * s.y, r.width - (padding.x + padding.z) * s.x,
            r.height - (padding.y + padding.w) * s.y};
}

bool RectMask2D::Contains(Vector2 p) const {
    // Otherwise the empty rectangle from canvasRect() would shut out nearly every point.
    if (!exactComponent<RectTransform>(gameObject())) return true;
    const Rect r = canvasRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

} // namespace zq
