#pragma once
#include "platform/engine/ref.h"
#include "platform/media/legacy_animation.h"
#include "render/animation/eng_root_motion.h"
#include "render/animation/controller_component.h"

#include <map>
#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// The controller over the engine's legacy animation component on the object
// or a child. Its tables are filled from the component's clips at Init.
class AnimationController : public RootMotionControllerComponent {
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

    void remapReferences(const ObjectRemap& copies) override;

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

private:
    AnimationState* currentState() const;
};

} // namespace zq::RavorOzadod::Battle
