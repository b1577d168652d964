/*
 * Fits a panel's vertical anchors to the screen's safe area, and lets two events set them directly
 * later. awake registers both handlers and then fits; onDestroy unregisters them. Fit is static
 * and needs no adapter, so other components can call it.
 */
#include "ui/zq_safe_area_adapter.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

#include <cmath>

namespace zq {

void ZqSafeAreaAdapter::Fit(Transform* transMain, float* outMin, float* outMax) {
    if (!transMain) return;
    auto* rt = transMain->gameObject().getComponent<RectTransform>();
    if (!rt) return;
    if (!(std::fabs(rt->anchorMin().y) < 0.1f && std::fabs(rt->anchorMax().y) > 0.9f)) return;
    const auto& s = Engine::current().screen();
    if (s.width <= 0) return;
    Rect safe = s.safeArea;
    // On a 1000 x 2000 screen with the safe area (0, 100, 1000, 1800), H is 2000, min y is 0.05
    // and max y is 1 - 100 / 2000 = 0.95.
    float H = safe.width / static_cast<float>(s.width) * static_cast<float>(s.height);
    if (!(H > 0)) return;
    float minY = safe.y / H;
    float maxY = 1 - (H - safe.y - safe.height) / H;
    // The early returns above leave both outputs alone, so an adapter whose panel is not fitted
    // keeps its initial 0 and 1.
    if (outMin) *outMin = minY;
    if (outMax) *outMax = maxY;
    rt->setAnchorMin({rt->anchorMin().x, minY});
    rt->setAnchorMax({rt->anchorMax().x, maxY});
}

void ZqSafeAreaAdapter::awake() {
    // Kept in members because onDestroy has to hand the same handlers to Unregister.
    minHandler_ = EventFloatHandler::of(this, &ZqSafeAreaAdapter::UpdateAnchorMinY);
    maxHandler_ = EventFloatHandler::of(this, &ZqSafeAreaAdapter::UpdateAnchorMaxY);
    ZqEventMgr::Instance().Register(ZqEventType::UPDATE_ANCHOR_MIN_Y, minHandler_);
    ZqEventMgr::Instance().Register(ZqEventType::UPDATE_ANCHOR_MAX_Y, maxHandler_);
    AdapteBySafeArea(&transform());
}

void ZqSafeAreaAdapter::onDestroy() {
    ZqEventMgr::Instance().Unregister(ZqEventType::UPDATE_ANCHOR_MIN_Y, minHandler_);
    ZqEventMgr::Instance().Unregister(ZqEventType::UPDATE_ANCHOR_MAX_Y, maxHandler_);
}

void ZqSafeAreaAdapter::UpdateAnchorMinY(float minY) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->setAnchorMin({0.5f, minY});
}

void ZqSafeAreaAdapter::UpdateAnchorMaxY(float maxY) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->setAnchorMax({0.5f, maxY});
}

} // namespace zq
