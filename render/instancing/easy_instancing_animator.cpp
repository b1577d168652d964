#include "render/instancing/easy_instancing_animator.h"

#include "platform/engine/transform.h"

namespace zq::EasyGPUInstancing {

Transform* EasyInstancingAnimator::SelfTran() {
    if (!selfTran_) selfTran_ = &transform();
    return selfTran_;
}

void EasyInstancingAnimator::SyncLocomotionFromTransform() {
    Transform* t = SelfTran();
    locomotion->MergeFromTransform(*t);
    if (!manualUpdateLocomotion) t->setHasChanged(false);
}

} // namespace zq::EasyGPUInstancing
