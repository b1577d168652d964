#pragma once
#include "platform/engine/color.h"
#include "render/instancing/easy_renderer_const.h"
#include "render/instancing/instancing_animation_clip.h"
#include "render/instancing/locomotion.h"

#include <functional>
#include <memory>
#include <string>

namespace zq::EasyGPUInstancing {

class RendererAsset;

// What every item offers, whatever its group.
class IRendererGroupItem {
public:
    virtual ~IRendererGroupItem() = default;
    virtual int CullingIdx() const = 0;
    virtual void ResetAnim() = 0;
};

// One live instance: its animation state machine (play, cross-fade, trigger)
// and the per-frame step from animation time to what the shader samples the
// baked texture with. The animator writes and reads the fields directly.
template <class TGroup, class TItem>
class RendererGroupItem : public IRendererGroupItem {
public:
    bool isValid = false;
    // Cleared when the item leaves its group.
    TGroup* group = nullptr;
    int cullingIdx = -1;
    bool isCulled = false;
    Color blendColor{1, 1, 1, 1};
    std::shared_ptr<Locomotion> locomotionData;
    std::function<void(bool)> onCullingStateChanged;
    AnimationStatus animationStatus = AnimationStatus::Normal;
    std::shared_ptr<InstancingAnimationClip> defaultAnimClip;
    std::shared_ptr<InstancingAnimationClip> currentAnimInfo;
    std::shared_ptr<InstancingAnimationClip> nextAnimInfo;
    bool onAnimationClipFinished = false;
    bool animationChanged = false;
    std::string finishedAnimationClipName;
    float mainTimer = 0;
    bool isPause = false;
    float speed = 1;
    float lastUpdateAnimTime = 0;
    float currentAnimTimer = 0;
    float transitionStartTime = 0;
    float manualTransitionTimer = -1;
    float uv_lerp = 0;
    int currentAnimFrame = 0;
    int nextAnimFrame = 0;

    int CullingIdx() const override { return cullingIdx; }
    void ResetAnim() override;
    virtual void Release() = 0;
    virtual void OnEnable() { isValid = true; }
    virtual void OnDisable() { isValid = false; }
    virtual void OnWillRenderObject(int index) = 0;
    virtual void UpdateAnimation() = 0;
    virtual std::string Description() const;

    void setCullingIdx(int idx);
    RendererAsset* rendererAsset() const;
    void Return();
    void Play(const std::string& stateName, float normalizedTime = 0,
              std::shared_ptr<InstancingAnimationClip> anim = nullptr);
    void CrossFade(const std::string& stateName, float normalizedTransitionTime,
                   std::shared_ptr<InstancingAnimationClip> anim = nullptr);
    void SetTrigger(const std::string& stateName);
    void SwitchAnimation(std::shared_ptr<InstancingAnimationClip> clip, float normalizedTime);

protected:
    // The smallest positive single-precision value.
    static constexpr float kEpsilon = 1.401298464e-45f;

    // What both variants do first: the clock step and the state machine.
    // Fills the times the variant's step needs; false when no clip runs.
    struct Step {
        bool normal = true;
        float t = 0;      // Normal: time in the clip
        bool finished = false;
        float a = 0, b = 0; // Transition: the current and the next clip's times
        InstancingAnimationClip* current = nullptr;
        InstancingAnimationClip* next = nullptr;
    };
    bool beginStep(Step& s);
    // The end of a transition, or of a finished clip.
    void endStep(const Step& s);
    void reportFinished(const InstancingAnimationClip& c);
};

} // namespace zq::EasyGPUInstancing
