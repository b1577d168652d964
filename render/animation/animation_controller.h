#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/legacy_animation.h"
#include "render/animation/eng_root_motion.h"
#include "render/animation/i_animation_controller.h"
#include "render/animation/root_motion_link.h"

#include <map>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// The controller over the engine's legacy animation component on the object
// or a child. Its tables are filled from the component's clips at Init.
class AnimationController : public Component, public IAnimationController {
public:
    const char* typeName() const override { return "AnimationController"; }

    Ref<Animation> controller;
    std::map<std::string, AnimationClip> clipDic;
    // Clip name to the name it is played by.
    std::map<std::string, std::string> nameDic;
    float speed = 1;
    std::optional<AnimationClip> clip;
    // The state played last, by name: the component's states may move.
    std::optional<std::string> state;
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
    std::optional<std::string> GetCurrentAnimationName() const override;
    bool IsPlaying() const override;
    void Pause() override;
    void Play(const std::string& animName, float animTime, bool loop, int layer, float crossFadeDuration,
              float playSpeed, ActionClipKey actionClipKey) override;
    void Resume() override;
    void Stop() override;
    void SetPlaySpeed(float speed) override;
    float GetCurrentLength() const override;
    float GetCurrentAnimationProgress(float elapsedTime) override;
    void ShowSelf(bool) override {}
    void ShowRedColor(Color) override {}
    void InitRootMotion(bool) override {}
    void SetActivateRootMotionFlag(bool) override {}
    void ResetAnim() override {}

private:
    AnimationState* currentState() const;
    EngRootMotion* rootMotion() const { return engRootMotion_.get(gameObject()); }
    RootMotionLink engRootMotion_;
};

} // namespace zq::RavorOzadod::Battle
