#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Sets its canvas's scale factor from the screen size. With screen-size
// scaling and width-or-height matching the factor is the logarithmic blend
// 2^lerp(log2(w/refW), log2(h/refH), match): 0 follows the width, 1 the height.
// The factor is applied when the scaler is enabled and by Apply().
class CanvasScaler : public Component {
public:
    const char* typeName() const override { return "CanvasScaler"; }
    void onEnable() override { Apply(); }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    // The factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Writes the factor for the current screen to the canvas on this object.
    void Apply();
};

} // namespace zq
