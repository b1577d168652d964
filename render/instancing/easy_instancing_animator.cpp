/*
 * Holds the parts of the animator that need no instance: copying, remapping attachments and
 * merging its own transform into the locomotion.
 */
#include "render/instancing/easy_instancing_animator.h"

#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"

namespace zq::EasyGPUInstancing {

// The updater base is built afresh, and the copy gets its own new locomotion. The cached transform
// stays null, so the copy looks up its own instead of following the source's.
EasyInstancingAnimator::EasyInstancingAnimator(const EasyInstancingAnimator& o)
    : Component(o),
      IForegroundUpdater(),
      cullingType(o.cullingType),
      playAutomatically(o.playAutomatically),
      animSpeed(o.animSpeed),
      isPause(o.isPause),
      manualUpdateLocomotion(o.manualUpdateLocomotion),
      attachedRenderers(o.attachedRenderers),
      subRendererCount(o.subRendererCount),
      animationCached(o.animationCached),
      blendColor(o.blendColor) {}

void EasyInstancingAnimator::remapReferences(const ObjectRemap& copies) {
    for (auto& a : attachedRenderers) copies.apply(a.transform);
}

Transform* EasyInstancingAnimator::SelfTran() {
    if (!selfTran_) selfTran_ = &transform();
    return selfTran_;
}

void EasyInstancingAnimator::SyncLocomotionFromTransform() {
    Transform* t = SelfTran();
    locomotion->MergeFromTransform(*t);
    // Marks the change as consumed; in manual mode the flag is left as it was.
    if (!manualUpdateLocomotion) t->setHasChanged(false);
}

} // namespace zq::EasyGPUInstancing
