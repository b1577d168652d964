#pragma once
#include "platform/engine/ref.h"
#include "render/animation/controller_component.h"
#include "render/instancing/easy_instancing_animator.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace zq::RavorOzadod::Battle {

// The controller over an instanced animator on the object or a child.
class GPUInstanceAnimatorController : public ControllerComponent {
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

    // A copied character drives its own animator.
    void remapReferences(const ObjectRemap& copies) override;

    bool UseRootMotion() const override { return useRootMotion; }
    void setUseRootMotion(bool on) override { useRootMotion = on; }
    float RootMotionRatio() const override { return rootMotionRatio; }
    void setRootMotionRatio(float r) override { rootMotionRatio = r; }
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
    void ShowRedColor(Color c) override;
    void ResetAnim() override;
};

} // namespace zq::RavorOzadod::Battle
