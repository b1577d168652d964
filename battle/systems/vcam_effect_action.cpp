/*
 * Puts an actor's root transform into a camera target group and takes it out again, doing nothing
 * when the group, the loader or the root is gone.
 */
#include "battle/systems/vcam_effect_action.h"

#include "world/actors/zq_actor_loader.h"

namespace zq {

namespace {
Transform* rootOf(const std::weak_ptr<ZqActorLoader>& loader) {
    auto l = loader.lock();
    return l ? l->transRoot.get() : nullptr;
}
} // namespace

void VcamEffectAction::Play() {
    TargetGroup* group = m_targetGroup.get();
    Transform* root = rootOf(m_targetLoader);
    if (group && root) group->AddMember(root, 1, 0);
}

// Needs the loader still alive, as the root to remove is found through it.
void VcamEffectAction::RemoveTarget() {
    TargetGroup* group = m_targetGroup.get();
    Transform* root = rootOf(m_targetLoader);
    if (group && root) group->RemoveMember(root);
}

} // namespace zq
