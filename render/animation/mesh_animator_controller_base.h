#pragma once
#include "platform/engine/ref.h"
#include "platform/media/animator.h"
#include "platform/media/legacy_animation.h"
#include "render/animation/controller_component.h"

#include <map>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// What the mesh-bake and mesh-snapshot controllers share: an animator on the
// object or a child, found at Init; clip tables filled from its states; the
// state record taken right after each cross-fade.
class MeshAnimatorControllerBase : public RootMotionControllerComponent {
public:
    Ref<Animator> controller;
    std::map<std::string, AnimationClip> clipDic;
    // Clip name to the state it is played by.
    std::map<std::string, std::string> nameDic;
    float speed = 1;
    std::optional<AnimationClip> clip;
    AnimatorStateInfo state;

    void remapReferences(const ObjectRemap& copies) override;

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

protected:
    // What a variant adds to Init and Play.
    virtual void onInit() {}
    virtual void onPlay(const std::string& /*animName*/) {}
};

} // namespace zq::RavorOzadod::Battle
