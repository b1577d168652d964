#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "render/instancing/easy_renderer_const.h"
#include "render/instancing/i_foreground_updater.h"
#include "render/instancing/instancing_animation_clip.h"
#include "render/instancing/locomotion.h"
#include "render/instancing/renderer_attached.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq::EasyGPUInstancing {

// The component that stands for one character drawn by the instancing
// library: it takes one instance from its asset while enabled, keeps the
// instance's transform in step with its own, plays clips on it by name,
// reports finished clips and moves attached children along baked tags. It
// runs in the manager's update pass as an updater.
class EasyInstancingAnimator : public Component, public IForegroundUpdater {
public:
    using FinishedCallback = std::function<void(const std::string&)>;

    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;
    bool playAutomatically = true;
    float animSpeed = 1;
    bool isPause = false;
    // The owner writes the locomotion itself; the own transform is not followed.
    bool manualUpdateLocomotion = false;
    std::shared_ptr<Locomotion> locomotion = std::make_shared<Locomotion>();
    std::vector<RendererAttached> attachedRenderers;
    int subRendererCount = 0;
    // The state asked for before the instance existed.
    std::optional<std::string> animationCached;
    Color blendColor{1, 1, 1, 1};

    EasyInstancingAnimator() = default;
    // A copy takes the settings and attachments, not the instance, the
    // locomotion or the callback.
    EasyInstancingAnimator(const EasyInstancingAnimator& o);
    // Attachments inside the copied tree follow the copies.
    void remapReferences(const ObjectRemap& copies) override;

    int GetInstanceID() const override { return instanceId(); }

    virtual void setOnAnimationFinished(FinishedCallback cb) = 0;
    virtual void setOnCullingStateChanged(std::function<void(bool)> cb) = 0;
    virtual std::string defaultClip() const = 0;
    virtual void Play(const std::string& stateName, float normalizedTime = 0,
                      std::shared_ptr<InstancingAnimationClip> anim = nullptr) = 0;
    virtual void CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                           std::shared_ptr<InstancingAnimationClip> anim = nullptr) = 0;
    virtual void SetTrigger(const std::string& stateName) = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Stop(bool pause) = 0;
    virtual float Speed() const = 0;
    virtual void setSpeed(float speed) = 0;
    virtual const std::vector<std::shared_ptr<InstancingAnimationClip>>* animationInfos() const = 0;
    virtual std::shared_ptr<InstancingAnimationClip> curAnimation() const = 0;
    virtual float CurrentNormalizeTime() const = 0;
    virtual std::optional<std::string> CurrentAnimName() const = 0;
    virtual int ClipCount() const = 0;
    virtual bool IsCulled() const = 0;
    virtual std::string Description() = 0;
    virtual Color BlendColor() const = 0;
    virtual void setBlendColor(Color c) = 0;
    virtual std::shared_ptr<InstancingAnimationClip> TryGetAnimationByName(const std::string& stateName) = 0;
    virtual void ResetAnim() = 0;

    Transform* SelfTran();
    Locomotion& getLocomotion() { return *locomotion; }
    bool IsPlaying() const { return !isPause; }
    // Bones are baked away.
    Transform* GetBoneTransform(const std::string&) const { return nullptr; }
    void SyncLocomotionFromTransform();

protected:
    FinishedCallback onAnimationFinished;

private:
    Transform* selfTran_ = nullptr;
};

} // namespace zq::EasyGPUInstancing
