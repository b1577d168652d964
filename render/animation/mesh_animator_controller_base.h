#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/animator.h"
#include "platform/media/legacy_animation.h"
#include "render/animation/i_animation_controller.h"
#include "render/animation/root_motion_link.h"

#include <map>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// What the mesh-bake and mesh-snapshot controllers share: an animator on the
// object or a child, found at Init; clip tables filled from its states; the
// state record taken right after each cross-fade.
class MeshAnimatorControllerBase : public Component, public IAnimationController {
public:
    Ref<Animator> controller;
    std::map<std::string, AnimationClip> clipDic;
    // Clip name to the state it is played by.
    std::map<std::string, std::string> nameDic;
    float speed = 1;
    std::optional<AnimationClip> clip;
    AnimatorStateInfo state;
    AnimationEngEvent onAnimationStart{}, onAnimationUpdate{}, onAnimationEnd{}, onAnimationComplete{};
    float timeScale = 0;
    float alpha = 0;
    int layer = 0;
    bool inited = false;

    void start() override { Init(); }
    void remapReferences(const ObjectRemap& copies) override;

    AnimationEngEvent OnAnimationStart() const override { return onAnimationStart; }
    AnimationEngEvent OnAnimationUpdate() const override { return onAnimationUpdate; }
    AnimationEngEvent OnAnimationEnd() const override { return onAnimationEnd; }
    AnimationEngEvent OnAnimationComplete() const override { return onAnimationComplete; }
    bool UseRootMotion() const override { return engRootMotion_.enabled(gameObject()); }
    void setUseRootMotion(bool on) override { engRootMotion_.setEnabled(gameObject(), on); }
    float RootMotionRatio() const override { return engRootMotion_.ratio(gameObject()); }
    void setRootMotionRatio(float r) override { engRootMotion_.setRatio(gameObject(), r); }
    float TimeScale() const override { return timeScale; }
    void setTimeScale(float s) override { timeScale = s; }
    float Alpha() const override { return alpha; }
    void setAlpha(float a) override { alpha = a; }
    int Layer() const override { return layer; }
    void setLayer(int l) override { layer = l; }
    void SetParameter(int, float) override {}
    void SetShootAngle(float) override {}
    void Init(const ObjectPtr& o = nullptr) override;
    bool IsPlaying() const override;
    void Pause() override;
    void Play(const std::string& animName, float animTime, bool loop, int layer, float crossFadeDuration,
              float playSpeed, ActionClipKey actionClipKey) override;
    void Resume() override;
    void Stop() override;
    void SetPlaySpeed(float speed) override;
    float GetCurrentLength() const override { return state.length; }
    float GetCurrentAnimationProgress(float elapsedTime) override;
    void ShowSelf(bool) override {}
    void ShowRedColor(Color) override {}
    void InitRootMotion(bool) override {}
    void SetActivateRootMotionFlag(bool) override {}
    void ResetAnim() override {}

protected:
    // What a variant adds to Init and Play.
    virtual void onInit() {}
    virtual void onPlay(const std::string& /*animName*/) {}

private:
    RootMotionLink engRootMotion_;
};

} // namespace zq::RavorOzadod::Battle
