/*
 * Passes material animation requests on to ZqCustomAnimationExtensions, which holds the tasks, and
 * moves them on from the battle's update. The system keeps no task list of its own; a task is
 * addressed by its material after it has been added.
 */
#include "battle/systems/zq_custom_curve_animation_system.h"

namespace zq {

// The claim is paired with the release in the destructor, so the tasks are advanced from here for
// exactly as long as this object lives.
ZqCustomCurveAnimationSystem::ZqCustomCurveAnimationSystem() : RecordedAgent("ZqCustomCurveAnimationSystem") {
    ZqCustomAnimationExtensions::ClaimTick();
}

ZqCustomCurveAnimationSystem::~ZqCustomCurveAnimationSystem() { ZqCustomAnimationExtensions::ReleaseTick(); }

ZqCustomCurveAnimationSystem::Task ZqCustomCurveAnimationSystem::AddAnimationTask(
    const std::shared_ptr<Material>& material, std::shared_ptr<const ZqActorMatAniItemProfile> clip,
    float playSpeed) {
    return ZqCustomAnimationExtensions::ZqDOAddMatAnimation(material, std::move(clip), playSpeed);
}

ZqCustomCurveAnimationSystem::Task ZqCustomCurveAnimationSystem::PauseAnimationTask(
    const std::shared_ptr<Material>& material) {
    return ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(material);
}

ZqCustomCurveAnimationSystem::Task ZqCustomCurveAnimationSystem::ResumeAnimationTask(
    const std::shared_ptr<Material>& material) {
    return ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(material);
}

ZqCustomCurveAnimationSystem::Task ZqCustomCurveAnimationSystem::RemoveAnimationTask(
    const std::shared_ptr<Material>& material) {
    return ZqCustomAnimationExtensions::ZqDOKillMatAnimation(material);
}

// Steps by dt; the time since the last update is not used.
void ZqCustomCurveAnimationSystem::OnUpdate(float dt, float) { ZqCustomAnimationExtensions::Advance(dt); }

} // namespace zq
