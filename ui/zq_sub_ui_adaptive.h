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
} // namespace zq
