/*
 * Copies attack actions one group of data at a time; Instantiate returns a new clip filled by
 * CopyData, whose curves and animation assets are still shared with the source.
 */
#include "render/animation/action_clip.h"

namespace zq::RavorOzadod::Battle {

std::shared_ptr<ActionClip> ActionClip::Instantiate(const ActionClip& src) {
    auto c = std::make_shared<ActionClip>();
    c->CopyData(src);
    return c;
}

void ActionClip::CopyData(const ActionClip& src) {
    action = src.action;
    CopyValueData(src);
}

void ActionClip::CopyValueData(const ActionClip& src) {
    anim.CopyData(src.anim);
    baseData.CopyData(src.baseData);
    extraData.CopyData(src.extraData);
}

} // namespace zq::RavorOzadod::Battle
