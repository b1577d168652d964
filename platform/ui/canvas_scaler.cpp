/*
 * Works out a canvas's scale factor from the screen size and writes it to the canvas on the same
 * object.
 */
#include "platform/ui/canvas_scaler.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace zq {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps the division and the logarithms below away from zero and negative sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(sx), lh = std::log2(sy);
    // For a 2160x1920 screen and a 1080x1920 reference, sx is 2 and sy is 1, so a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Apply() {
    auto* c = gameObject().getComponent<Canvas>();
    if (!c) return;
    // Used when there is no current engine.
    float w = 1080, h = 1920;
    if (Engine* e = Engine::tryCurrent()) {
        w = static_cast<float>(e->screen().width);
        h = static_cast<float>(e->screen().height);
    }
    c->scaleFactor = ComputeScaleFactor(w, h);
}

} // namespace zq
