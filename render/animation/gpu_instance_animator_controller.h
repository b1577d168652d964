#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "render/animation/i_animation_controller.h"
#include "render/instancing/easy_instancing_animator.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace zq::RavorOzadod::Battle {

// The controller over an instanced animator on the object or a child.
class GPUInstanceAnimatorController : public Component, public IAnimationController {
public:
    const char* typeName() const override { return "GPUInstanceAnimatorController"; }

    bool useRootMotion = false;
    float rootMotionRatio = 0;
    Ref<EasyGPUInstancing::EasyInstancingAnimator> animator;
    std::unordered_map<std::string, float> clipDic;
    std::optional<std::string> curAnimName;
    // The clip a play chose, by action key and name: a key alone would make
    // every later play of that key repeat its first clip.
    std::map<std::pair<int, std::string>, std::shared_ptr<EasyGPUInstancing::InstancingAnimationClip>>
        action2ClipDic;
    AnimationEngEvent onAnimationStart{}, onAnimationUpdate{}, onAnimationEnd{}, onAnimationComplete{};
    float timeScale = 0;
    float alpha = 0;
    int layer = 0;
    bool inited = false;

    void start() override { Init(); }
    // A copied character drives its own animator.
    void remapReferences(const ObjectRemap& copies) override;

    AnimationEngEvent OnAnimationStart() const override { return onAnimationStart; }
    AnimationEngEvent OnAnimationUpdate() const override { return onAnimationUpdate; }
    AnimationEngEvent OnAnimationEnd() const override { return onAnimationEnd; }
    AnimationEngEvent OnAnimationComplete() const override { return onAnimationComplete; }
    bool UseRootMotion() const override { return useRootMotion; }
    void setUseRootMotion(bool on) override { useRootMotion = on; }
    float RootMotionRatio() const override { return rootMotionRatio; }
    void setRootMotionRatio(float r) override { rootMotionRatio = r; }
    float TimeScale() const override { return timeScale; }
    void setTimeScale(float s) override { timeScale = s; }
    float Alpha() const override { return alpha; }
    void setAlpha(float a) override { alpha = a; }
    int Layer() const override { return layer; }
    void setLayer(int l) override { layer = l; }
    void SetParameter(int, float) override {}
    void SetShootAngle(float) override {}
    void Init(const ObjectPtr& o = nullptr) override;
    std::optional<std::string> GetCurrentAnimationName() const override { return curAnimName; }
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
    void ShowRedColor(Color c) override;
    void InitRootMotion(bool) override {}
    void SetActivateRootMotionFlag(bool) override {}
    void ResetAnim() override;
};

} // namespace zq::RavorOzadod::Battle
