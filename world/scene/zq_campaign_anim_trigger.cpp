/*
 * Fires an animation and an effect when judgePoint comes near judgePos, then waits before it can
 * fire again. update moves between waiting and armed through isPlaying and rearmAt_, drawing a new
 * threshold at each rearm.
 */
#include "world/scene/zq_campaign_anim_trigger.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"

namespace zq {

void ZqCampaignAnimTrigger::drawDistance() {
    distance = Engine::current().random().range(maxCheckDistance - 10, maxCheckDistance);
}

void ZqCampaignAnimTrigger::start() {
    if (Transform* fx = triggerFx.get()) fx->gameObject().setActive(false);
    drawDistance();
}

void ZqCampaignAnimTrigger::update() {
    Animator* anim = animator.get();
    Transform* fx = triggerFx.get();
    if (!anim && !fx) return;
    const float now = static_cast<float>(Engine::current().time().time());
    if (isPlaying) {
        if (now < rearmAt_) return;
        isPlaying = false;
        // Control goes on to the distance check, so a point that is still near can fire again in
        // this same frame.
        drawDistance();
    }
    Transform* point = judgePoint.get();
    if (!point) return;
    const Vector3 d = point->position() - judgePos;
    // With a maxCheckDistance of 30 the threshold lies between 20 and 30, which means about 4.5 to
    // 5.5 units.
    if (d.x * d.x + d.y * d.y + d.z * d.z > distance) return;
    isPlaying = true;
    rearmAt_ = now + kRearm;
    if (anim) anim->SetTrigger(triggerAnimName);
    if (fx) {
        // Switching off first restarts an effect that is still active from the last time.
        fx->gameObject().setActive(false);
        fx->gameObject().setActive(true);
    }
}

void ZqCampaignAnimTrigger::remapReferences(const ObjectRemap& copies) {
    copies.apply(judgePoint);
    copies.apply(animator);
    copies.apply(triggerFx);
}

} // namespace zq
