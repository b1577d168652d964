#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/tween.h"

namespace zq {

class CanvasGroup;

// Fades its object's canvas group: hidden when it wakes, then faded by the
// scripts. A new fade replaces the running one, so two calls never fight
// over the alpha.
class ZqUIAlpha : public Component {
public:
    const char* typeName() const override { return "ZqUIAlpha"; }
    ZqUIAlpha() = default;
    ZqUIAlpha(const ZqUIAlpha& o) : Component(o) {}

    void awake() override;
    void DoAlphaAni(float to, float time);

private:
    Ref<CanvasGroup> _selfGroup;
    TweenPtr fade_;
};

} // namespace zq
