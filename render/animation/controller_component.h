#pragma once
#include "platform/engine/component.h"
#include "render/animation/i_animation_controller.h"
#include "render/animation/root_motion_link.h"

namespace zq::RavorOzadod::Battle {

// What every controller keeps: the event slots nothing sets, the time scale
// (1 once initialised) that multiplies every play speed, the stored alpha and
// layer, and the operations most back-ends do nothing for. Each controller
// initialises itself when the engine starts it.
class ControllerComponent : public Component, public IAnimationController {
public:
    AnimationEngEvent onAnimationStart{}, onAnimationUpdate{}, onAnimationEnd{}, onAnimationComplete{};
    float timeScale = 0;
    float alpha = 0;
    int layer = 0;
    bool inited = false;

    void start() override { Init(); }

    AnimationEngEvent OnAnimationStart() const override { return onAnimationStart; }
    AnimationEngEvent OnAnimationUpdate() const override { return onAnimationUpdate; }
    AnimationEngEvent OnAnimationEnd() const override { return onAnimationEnd; }
    AnimationEngEvent OnAnimationComplete() const override { return onAnimationComplete; }
    float TimeScale() const override { return timeScale; }
    void setTimeScale(float s) override { timeScale = s; }
    float Alpha() const override { return alpha; }
    void setAlpha(float a) override { alpha = a; }
    int Layer() const override { return layer; }
    void setLayer(int l) override { layer = l; }
    void SetParameter(int, float) override {}
    void SetShootAngle(float) override {}
    void ShowSelf(bool) override {}
    void ShowRedColor(Color) override {}
    void InitRootMotion(bool) override {}
    void SetActivateRootMotionFlag(bool) override {}
    void ResetAnim() override {}
};

// A controller whose root motion is the root-motion component of its object.
class RootMotionControllerComponent : public ControllerComponent {
public:
    bool UseRootMotion() const override { return engRootMotion_.enabled(gameObject()); }
    void setUseRootMotion(bool on) override { engRootMotion_.setEnabled(gameObject(), on); }
    float RootMotionRatio() const override { return engRootMotion_.ratio(gameObject()); }
    void setRootMotionRatio(float r) override { engRootMotion_.setRatio(gameObject(), r); }

protected:
    EngRootMotion* rootMotion() const { return engRootMotion_.get(gameObject()); }

private:
    RootMotionLink engRootMotion_;
};

} // namespace zq::RavorOzadod::Battle
