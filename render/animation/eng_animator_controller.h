#pragma once
#include "platform/engine/ref.h"
#include "platform/media/animator.h"
#include "render/animation/action_clip_data_assets.h"
#include "render/animation/eng_root_motion.h"
#include "render/animation/controller_component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// The controller over the engine's animator on the object or a child, with
// attack action data and root motion. Its clip table is filled from the
// attack data's list, by animation name, at Init.
class EngAnimatorController : public RootMotionControllerComponent {
public:
    const char* typeName() const override { return "EngAnimatorController"; }

    Ref<Animator> controller;
    std::map<std::string, std::shared_ptr<ActionClip>> clipDic;
    float speed = 1;
    // The animator's state record taken at the last play.
    AnimatorStateInfo state;
    int shootAngle = 0;
    std::shared_ptr<ActionClipDataAssets> attackData;
    float elapsedTime = 0;
    std::string playedAnimName;

    void remapReferences(const ObjectRemap& copies) override;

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
    void InitRootMotion(bool set) override;
    void SetActivateRootMotionFlag(bool activated) override;
};

} // namespace zq::RavorOzadod::Battle
