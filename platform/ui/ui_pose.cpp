/*
 * Reads and writes an object's position through its RectTransform when that places it, and through
 * the plain Transform otherwise. Each accessor asks placingRect() which path applies. On the
 * rectangle path x and y come from the rectangle, while z stays on the Transform.
 */
#include "platform/ui/ui_pose.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/exact_component.h"
#include "platform/ui/rect_transform.h"

namespace zq {

namespace {
// The rectangle that places the object, when it has one: root canvases are
// placed by the screen, not by a position.
RectTransform* placingRect(const Transform& t) {
    auto* rt = exactComponent<RectTransform>(t.gameObject());
    if (!rt) return nullptr;
    if (auto* c = exactComponent<Canvas>(t.gameObject());
        c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        return nullptr;
    return rt;
}
} // namespace

Vector3 UiPose::localPosition(const Transform& t) {
    RectTransform* rt = placingRect(t);
    if (!rt) return t.localPosition();
    // A reference of (100, 50) and an anchored position of (10, -5) give (110, 45); the setter
    // subtracts the same reference.
    Vector2 p = rt->anchorReference() + rt->anchoredPosition();
    return {p.x, p.y, t.localPosition().z};
}

void UiPose::setLocalPosition(Transform& t, Vector3 p) {
    RectTransform* rt = placingRect(t);
    if (!rt) {
        t.setLocalPosition(p);
        return;
    }
    rt->setAnchoredPosition(Vector2{p.x, p.y} - rt->anchorReference());
    Vector3 own = t.localPosition();
    // Takes just z from p; x and y were handled by the rectangle.
    t.setLocalPosition({own.x, own.y, p.z});
}

Vector3 UiPose::position(const Transform& t) {
    RectTransform* rt = placingRect(t);
    if (!rt) return t.position();
    Vector2 s = rt->localToScreen({0, 0});
    return {s.x, s.y, t.position().z};
}

void UiPose::setPosition(Transform& t, Vector3 p) {
    RectTransform* rt = placingRect(t);
    if (!rt) {
        t.setPosition(p);
        return;
    }
    Vector2 now = rt->localToScreen({0, 0});
    Vector2 scale{1, 1};
    if (RectTransform* parent = rt->parentRect()) scale = parent->screenScale();
    Vector2 d{p.x - now.x, p.y - now.y};
    // Screen distance becomes parent units: a move of 30 at scale 2 shifts by 15. An axis with
    // zero scale does not move.
    rt->setAnchoredPosition(rt->anchoredPosition() +
                            Vector2{scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0});
    Vector3 own = t.position();
    t.setPosition({own.x, own.y, p.z});
}

} // namespace zq
