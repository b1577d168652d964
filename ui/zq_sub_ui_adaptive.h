#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class RectTransform;
class Transform;

// Sizes a sub-window panel to the canvas it sits in, and restores that size,
// position and scale 1 whenever it is shown again.
class ZqSubUIAdaptive : public Component {
public:
    const char* typeName() const override { return "ZqSubUIAdaptive"; }
    void start() override;
    void onEnable() override;

    Rect rect;
    Ref<RectTransform> rectTrans;
    Ref<RectTransform> parentRectTrans;
    Ref<Transform> parent;

private:
    bool started_ = false;
};

// Matches a canvas scaler by aspect ratio and hides a mask panel on tall screens.
class ZqUISelfAdaptionCtrl : public Component {
public:
    const char* typeName() const override { return "ZqUISelfAdaptionCtrl"; }
    void awake() override;
    float ratio = 0;
    bool isUIMask = false;
};

} // namespace zq
