/*
 * Rounds up so that a partial last frame counts: 1.01 seconds at 30 frames a second gives 31.
 */
#include "render/instancing/animation_clip_info.h"

#include "platform/media/legacy_animation.h"

#include <cmath>

namespace zq::EasyGPUInstancing {

int AnimationClipInfo::FrameCount() const {
    if (!clip) return 0;
    return static_cast<int>(std::ceil(clip->length * frameRate));
}

} // namespace zq::EasyGPUInstancing
