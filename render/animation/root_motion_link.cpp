/*
 * Finds the owner's root-motion component once and passes reads and writes on to it. The cached
 * component is returned without checking it against the owner, so a link must be used with the
 * same object each time.
 */
#include "render/animation/root_motion_link.h"

#include "platform/engine/game_object.h"

namespace zq::RavorOzadod::Battle {

EngRootMotion* RootMotionLink::get(const GameObject& owner) const {
    // A failed lookup caches nothing, so a component added later is still found.
    if (!component_) component_ = Ref<EngRootMotion>(owner.getComponent<EngRootMotion>());
    return component_.get();
}

bool RootMotionLink::enabled(const GameObject& owner) const {
    const EngRootMotion* r = get(owner);
    return r && r->enabled();
}

void RootMotionLink::setEnabled(const GameObject& owner, bool on) const {
    EngRootMotion* r = get(owner);
    if (!r) return;
    r->setEnabled(on);
    r->ResetRatio();
}

float RootMotionLink::ratio(const GameObject& owner) const {
    const EngRootMotion* r = get(owner);
    return r ? r->ratio : 1.f;
}

void RootMotionLink::setRatio(const GameObject& owner, float ratio) const {
    if (EngRootMotion* r = get(owner)) r->ratio = ratio;
}

} // namespace zq::RavorOzadod::Battle
