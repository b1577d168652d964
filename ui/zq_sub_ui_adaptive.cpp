/*
 * Sizes a nested panel to the canvas above it and restores its place whenever it is enabled again.
 * start records position and size in rect, using the panel's own size when there is no canvas, and
 * onEnable applies that record. Until start has finished, started_ makes onEnable do nothing.
 */
#include "ui/zq_sub_ui_adaptive.h"

#include "core/util/zq_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/zq_safe_area_adapter.h"

namespace zq {

void ZqSubUIAdaptive::start() {
    auto* rt = gameObject().getComponent<RectTransform>();
    rectTrans = rt;
    if (!rt) return;
    // The search begins at the parent, so a canvas on this object itself is not taken.
    Canvas* canvas = transform().parent()
                         ? transform().parent()->gameObject().getComponentInParent<Canvas>(true)
                         : nullptr;
    rect.x = rt->anchoredPosition().x;
    rect.y = rt->anchoredPosition().y;
    if (canvas) {
        auto* crt = canvas->gameObject().getComponent<RectTransform>();
        parentRectTrans = crt;
        Rect cr = crt ? crt->rect() : Rect{};
        rect.width = cr.width;
        rect.height = cr.height;
        rt->setSizeDelta({cr.width, cr.height});
    } else {
        Rect own = rt->rect();
        rect.width = own.width;
        rect.height = own.height;
    }
    if (ZqUtil::useSafeAreaAdaptive) ZqSafeAreaAdapter::Fit(transform().find("Main"), nullptr, nullptr);
    // Not reached without a RectTransform, so onEnable leaves the scale of such an object alone
    // too.
    started_ = true;
}

void ZqSubUIAdaptive::onEnable() {
    if (!started_) return;
    if (RectTransform* rt = rectTrans.get()) {
        rt->setSizeDelta({rect.width, rect.height});
        rt->setAnchoredPosition({rect.x, rect.y});
    }
    transform().setLocalScale({1, 1, 1});
}

} // namespace zq
