#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/media/tween.h"

#include <optional>
#include <string>

namespace zq {

// Press feedback for a control: it shrinks to 0.9 of its size while pressed,
// bounces back on release, and the press plays the click sound soundId
// (0 or less: silent, the scaling still plays).
class ZqUIButtonEffect : public Component {
public:
    const char* typeName() const override { return "ZqUIButtonEffect"; }
    static constexpr float kPressedScale = 0.9f;

    ZqUIButtonEffect() = default;
    // A copy starts without the original's tween.
    ZqUIButtonEffect(const ZqUIButtonEffect& o)
        : Component(o), soundId(o.soundId), fx(o.fx), oriScale(o.oriScale), duration(o.duration),
          runOnlyOnce(o.runOnlyOnce), needScale(o.needScale) {}

    int soundId = 201;
    std::string fx;
    Vector3 oriScale{1, 1, 1};
    float duration = 0.2f;
    bool runOnlyOnce = false;
    bool needScale = true;
    bool hasInit = false;

    void start() override;
    void onDisable() override;
    void OnDown();
    void OnUp();

    // Presses that asked for a sound (the id was positive).
    int soundsPlayed() const { return sounds_; }

private:
    // Without an ease: the tweens' default one.
    void scaleTo(Vector3 to, std::optional<Ease> ease);
    TweenPtr tween_;
    int sounds_ = 0;
};

} // namespace zq
