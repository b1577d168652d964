#pragma once
#include "render/animation/animation_info.h"
#include "render/animation/animation_types.h"
#include "render/animation/attack_data_base.h"
#include "render/animation/attack_data_extra.h"

#include <memory>

namespace zq::RavorOzadod::Battle {

// One attack action: its key, its animation and its data.
struct ActionClip {
    ActionClipKey action = ActionClipKey::None;
    AnimationInfo anim;
    AttackDataBase baseData;
    AttackDataExtra extraData;

    bool IsSameAction(const ActionClip& other) const {
        return action == other.action && anim.animName == other.anim.animName;
    }
    static std::shared_ptr<ActionClip> Instantiate(const ActionClip& src);
    void CopyData(const ActionClip& src);
    // CopyData without the action key.
    void CopyValueData(const ActionClip& src);
};

} // namespace zq::RavorOzadod::Battle
