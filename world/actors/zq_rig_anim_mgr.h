#pragma once
#include <functional>
#include <string>

namespace zq {

class SkeletonGraphic;

// The scripts' operations on the skeletal animations of a UI skeleton
// graphic. An animation the skeleton lacks (or a missing graphic) gives a
// warning and changes nothing.
class ZqRigAnimMgr {
public:
    // Plays the animation from the setup pose, every track cleared first.
    static void PlayRigAnim(SkeletonGraphic* graphic, const std::string& animName, bool loop, int trackIndex);
    // PlayRigAnim, then calls onComplete once, at the next completion of any
    // animation of the graphic; the handler goes when it fires or the graphic
    // is destroyed. An exception from onComplete is logged.
    static void PlayAnim(SkeletonGraphic* graphic, const std::string& animName,
                         std::function<void()> onComplete, bool loop, int trackIndex);
    // Fades the track out over mixDuration seconds.
    static void StopAnim(SkeletonGraphic* graphic, int trackIndex, float mixDuration);
    // The animation's length in seconds; 0 with a warning for a name the skeleton lacks.
    static float GetRigAnimTime(SkeletonGraphic* graphic, const std::string& aniName);
};

} // namespace zq
