#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class RectTransform;

// The tutorial mask: darkens the screen but for one open rectangle, taken
// from a target rectangle (followed while it moves when isDynamic) or given
// in screen units. The hole reaches the mask image's material as the vector
// "_Rect" (x min, y min, x max, y max in screen pixels).
class ZqUIHighlightMask : public Component {
public:
    const char* typeName() const override { return "ZqUIHighlightMask"; }

    Ref<RectTransform> targetRt;
    Rect maskRectSP;
    float padding = 0;
    bool isDynamic = false;

    // From the target (only when its rectangle changed) or from maskRectSP,
    // which also plays the show animation.
    void UpdateMask();
    void SetMaskRect(Vector4 rect);
    void lateUpdate() override;

    // How often the show animation was played (the stand-in draws nothing).
    int showAnimationsPlayed() const { return shows_; }

private:
    Rect lastTarget_{0, 0, -1, -1};
    int shows_ = 0;
};

} // namespace zq
