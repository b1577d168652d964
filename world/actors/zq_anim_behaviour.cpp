/*
 * Applies speed once, in start, so a later change to the field has no effect.
 */
#include "world/actors/zq_anim_behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/media/animator.h"

namespace zq {

void ZqAnimBehaviour::start() {
    if (auto* animator = gameObject().getComponent<Animator>()) animator->speed = speed;
}

} // namespace zq
