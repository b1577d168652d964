/*
 * Lets battle code play, pause, time and query a character's animation without knowing which kind
 * of animator does the work. In the implementations Init finds the animating component, Play
 * starts a named animation, and the length and progress calls then refer to it. Root motion and
 * its ratio go through the same interface, so callers need no separate path to them.
 */
#pragma once
#include "platform/base/object.h"
#include "platform/engine/color.h"
#include "render/animation/animation_types.h"

#include <optional>
#include <string>

namespace zq::RavorOzadod::Battle {

// One way to drive a battle character's animation, whatever animates it.
class IAnimationController {
public:
    virtual ~IAnimationController() = default;
    virtual AnimationEngEvent OnAnimationStart() const = 0;
    virtual AnimationEngEvent OnAnimationUpdate() const = 0;
    virtual AnimationEngEvent OnAnimationEnd() const = 0;
    virtual AnimationEngEvent OnAnimationComplete() const = 0;
    virtual bool UseRootMotion() const = 0;
    virtual void setUseRootMotion(bool on) = 0;
    virtual float RootMotionRatio() const = 0;
    virtual void setRootMotionRatio(float ratio) = 0;
    virtual float TimeScale() const = 0;
    virtual void setTimeScale(float s) = 0;
    virtual float Alpha() const = 0;
    virtual void setAlpha(float a) = 0;
    virtual int Layer() const = 0;
    virtual void setLayer(int layer) = 0;
    // The id is the hash of a parameter's name, as Animator::StringToHash gives it.
    virtual void SetParameter(int id, float value) = 0;
    virtual void SetShootAngle(float angle) = 0;
    // The argument is not used.
    virtual void Init(const ObjectPtr& o = nullptr) = 0;
    virtual std::optional<std::string> GetCurrentAnimationName() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    // Implementations may ignore arguments: the mesh controllers use just the name and
    // crossFadeDuration, while the instanced one skips loop and layer.
    virtual void Play(const std::string& animName, float animTime, bool loop, int layer, float crossFadeDuration,
                      float playSpeed, ActionClipKey actionClipKey) = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void SetPlaySpeed(float speed) = 0;
    virtual float GetCurrentLength() const = 0;
    // A fraction that wraps at 1, so one and a half loops read 0.5.
    virtual float GetCurrentAnimationProgress(float elapsedTime) = 0;
    virtual void ShowSelf(bool showFlag) = 0;
    virtual void ShowRedColor(Color behitColor) = 0;
    virtual void InitRootMotion(bool set) = 0;
    virtual void SetActivateRootMotionFlag(bool activated) = 0;
    virtual void ResetAnim() = 0;
};

} // namespace zq::RavorOzadod::Battle
