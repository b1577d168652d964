/*
 * Looks up the clip name on layer 0, testing for an empty list first because front() on one is
 * undefined.
 */
#include "render/animation/animator_clips.h"

#include "platform/media/animator.h"

namespace zq::RavorOzadod::Battle {

std::optional<std::string> firstClipName(const Animator* animator) {
    if (!animator) return std::nullopt;
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty()) return std::nullopt;
    return clips.front().clip;
}

} // namespace zq::RavorOzadod::Battle
