/*
 * On waking, matches the canvas scaler to the screen's height over width and switches off a mask
 * object on tall screens.
 */
#include "ui/zq_ui_self_adaption_ctrl.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas_scaler.h"
#include "ui/zq_ui_base.h"

namespace zq {

void ZqUISelfAdaptionCtrl::awake() {
    const auto& s = Engine::current().screen();
    // Divided as floats: in integers 1920 / 1080 would be 1, below 1.6.
    ratio = static_cast<float>(s.height) / static_cast<float>(s.width);
    if (auto* scaler = gameObject().getComponent<CanvasScaler>()) {
        scaler->matchWidthOrHeight = ZqUIBase::MatchForRatio(ratio);
        scaler->Apply();
    }
    if (isUIMask && ratio >= 1.6f) gameObject().setActive(false);
}

} // namespace zq
