#pragma once
#include <string>
#include <string_view>

namespace zq {

class Component;

// What the flying coins need of the reward box's skeletal animation, kept in
// this one place: the skeletal-animation stand-in's UI graphic implements it
// (a UI graphic that is also a RigAnimationTarget), and ZqUtil.PlayRigAnim
// takes over Play once that stand-in is there.
class RigAnimationTarget {
public:
    virtual ~RigAnimationTarget() = default;
    virtual bool HasAnimation(std::string_view name) const = 0;
    // Back to the setup pose, every track cleared, the animation on track 0.
    virtual void PlayFromSetupPose(std::string_view name, bool loop) = 0;

    // ZqUtil.PlayRigAnim's rule: nothing for a missing graphic (or one
    // without a skeleton); a warning and nothing else for an animation the
    // skeleton lacks; otherwise the animation from the setup pose.
    static void Play(Component* graphic, const std::string& animName, bool isLoop);
};

} // namespace zq
