/*
 * Declares the animator interface once for any pairing of group and item types, with the bodies in
 * the matching source file. The asset is shared and outlasts the item, which comes and goes as the
 * component is enabled and disabled. Queries therefore have an answer for the time without an
 * item.
 */
#pragma once
#include "render/instancing/easy_instancing_animator.h"
#include "render/instancing/renderer_asset.h"

#include <memory>
#include <optional>
#include <string>

namespace zq::EasyGPUInstancing {

// The animator over one bake type's group and item.
template <class TGroup, class TItem>
class EasyInstancingAnimatorBase : public EasyInstancingAnimator {
public:
    // Has to be spelled out, since declaring the copy constructor below suppresses the implicit
    // one.
    EasyInstancingAnimatorBase() = default;
    // The asset and the settings, without the instance.
    EasyInstancingAnimatorBase(const EasyInstancingAnimatorBase& o)
        : EasyInstancingAnimator(o), rendererAsset(o.rendererAsset) {}

    // While null, InitRenderer returns without an item and ClipCount is 0.
    std::shared_ptr<RendererAsset> rendererAsset;
    // The live instance; null while released.
    std::shared_ptr<TItem> rendererGroupItem;
    // Not what CurrentAnimName returns, which is read from the item; ResetAnim empties this one.
    std::optional<std::string> currentAnimName;

    void setOnAnimationFinished(FinishedCallback cb) override;
    void setOnCullingStateChanged(std::function<void(bool)> cb) override;
    bool NeedUpdate() const override;
    std::string defaultClip() const override;
    // Default arguments follow the static type of the caller's expression, so these apply to calls
    // made through this class.
    void Play(const std::string& stateName, float normalizedTime = 0,
              std::shared_ptr<InstancingAnimationClip> anim = nullptr) override;
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                   std::shared_ptr<InstancingAnimationClip> anim = nullptr) override;
    void SetTrigger(const std::string& stateName) override;
    void Pause(bool pause) override;
    void Stop(bool pause) override;
    float Speed() const override { return animSpeed; }
    void setSpeed(float speed) override;
    const std::vector<std::shared_ptr<InstancingAnimationClip>>* animationInfos() const override;
    std::shared_ptr<InstancingAnimationClip> curAnimation() const override;
    float CurrentNormalizeTime() const override;
    std::optional<std::string> CurrentAnimName() const override;
    int ClipCount() const override;
    bool IsCulled() const override;
    void OnUpdate(float timeElapsed) override;
    void OnRegister() override;
    // Nothing left to do: ReleaseRenderer has returned and cleared the item before it unregisters.
    void OnUnregister() override {}
    std::string Description() override;
    Color BlendColor() const override { return blendColor; }
    void setBlendColor(Color c) override;
    std::shared_ptr<InstancingAnimationClip> TryGetAnimationByName(const std::string& stateName) override;
    void ResetAnim() override;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    void InitRenderer();
    void ReleaseRenderer();
};

} // namespace zq::EasyGPUInstancing
