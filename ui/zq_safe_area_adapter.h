#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "core/events/zq_event_handlers.h"

namespace zq {

class Transform;

// Fits a full-height panel to the device's safe area, and moves its vertical
// anchors when the scripts send UPDATE_ANCHOR_MIN_Y / UPDATE_ANCHOR_MAX_Y.
class ZqSafeAreaAdapter : public Component {
public:
    const char* typeName() const override { return "ZqSafeAreaAdapter"; }
    void awake() override;
    void onDestroy() override;

    float anchorMinY() const { return _anchorMinY; }
    float anchorMaxY() const { return _anchorMaxY; }

    void AdapteBySafeArea(Transform* transMain) { Fit(transMain, &_anchorMinY, &_anchorMaxY); }
    // As the handlers of the two events: the anchor becomes (0.5, v), x
    // included, as the scripts expect of these events.
    void UpdateAnchorMinY(float minY);
    void UpdateAnchorMaxY(float maxY);

    // The fitting itself: nothing for a missing panel or one that does not
    // span nearly the full height (|min y| < 0.1 and |max y| > 0.9). With the
    // safe area (x, y, w, h) of a screen W x H: H' = w / W * H, min y = y / H',
    // max y = 1 - (H' - y - h) / H'. The results go to outMin/outMax when given.
    static void Fit(Transform* transMain, float* outMin, float* outMax);

    float _anchorMinY = 0, _anchorMaxY = 1;

private:
    EventFloatHandler minHandler_, maxHandler_;
};

} // namespace zq
