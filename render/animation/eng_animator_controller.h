#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/animator.h"
#include "render/animation/action_clip_data_assets.h"
#include "render/animation/eng_root_motion.h"
#include "render/animation/i_animation_controller.h"
#include "render/animation/root_motion_link.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// The controller over the engine's animator on the object or a child, with
// attack action data and root motion. Its clip table is filled from the
// attack data's list, by animation name, at Init.
class EngAnimatorController : public Component, public IAnimationController {
public:
    const char* typeName() const override { return "EngAnimatorController"; }

    Ref<Animator> controller;
    std::map<std::string, std::shared_ptr<ActionClip>> clipDic;
    float speed = 1;
    // The animator's state record taken at the last play.
    AnimatorStateInfo state;
    int shootAngle = 0;
    std::shared_ptr<ActionClipDataAssets> attackData;
    int layer = 0;
    float elapsedTime = 0;
    std::string playedAnimName;
    AnimationEngEvent onAnimationStart{}, onAnimationUpdate{}, onAnimationEnd{}, onAnimationComplete{};
    float timeScale = 0;
    float alpha = 0;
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
    int Layer() const override { return layer_; }
    void setLayer(int l) override { layer_ = l; }
    void SetParameter(int id, float value) override;
    void SetShootAngle(float angle) override;
    void Init(const ObjectPtr& o = nullptr) override;
    std::optional<std::string> GetCurrentAnimationName() const override;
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
    void InitRootMotion(bool set) override;
    void SetActivateRootMotionFlag(bool activated) override;
    void ResetAnim() override {}

private:
    EngRootMotion* rootMotion() const { return engRootMotion_.get(gameObject()); }
    RootMotionLink engRootMotion_;
    int layer_ = 0;
};

} // namespace zq::RavorOzadod::Battle
