/*
 * Copies an animation record, sharing the clip and asset and leaving the target's two flags alone.
 */
#include "render/animation/animation_info.h"

namespace zq::RavorOzadod::Battle {

void AnimationInfo::CopyData(const AnimationInfo& src) {
    animName = src.animName;
    duration = src.duration;
    clip = src.clip;
    gpuAnimationAsset = src.gpuAnimationAsset;
}

} // namespace zq::RavorOzadod::Battle
