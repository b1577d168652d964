/*
 * Applies one scale change through an actor loader that is held weakly, so the loader calls are
 * skipped once the actor is gone. While the change is in force OnUpdate counts the scaling time;
 * after Stop it counts the recovery.
 */
#include "battle/systems/scale_action.h"

#include "world/actors/zq_actor_loader.h"

namespace zq {

void ScaleAction::Play() {
    auto loader = m_TargetLoader.lock();
    if (!loader) return;
    loader->StopScale();
    // Registered before DoScale so that the tween aims at a sum holding this delta; Stop needs the
    // id to take it out.
    m_ScaleId = loader->RegistNewScaleList(m_TargetScaleValue);
    loader->DoScale(m_TimeRemainData);
}

void ScaleAction::Pause() {
    if (auto loader = m_TargetLoader.lock()) loader->StopScale();
    if (!BuffHasRemove) m_TimeRemainData -= m_TimeRemaining;
}

void ScaleAction::Resume() {
    if (m_TimeRemainData <= 0) return;
    if (auto loader = m_TargetLoader.lock()) loader->DoScale(m_TimeRemainData);
}

void ScaleAction::Stop() {
    BuffHasRemove = true;
    if (auto loader = m_TargetLoader.lock()) loader->UnregistScaleValue(m_ScaleId);
}

void ScaleAction::DoEnd() {
    if (auto loader = m_TargetLoader.lock()) loader->DoScale(m_RecoveryTimeData);
}

bool ScaleAction::OnUpdate(float dt) {
    if (BuffHasRemove) {
        // The end is reported on the tick after the count has passed the recovery time: 0.5 s at
        // steps of 0.25 s counts to 0.75 and returns true on the fourth tick.
        if (m_RecoveryTimeRemaining <= m_RecoveryTimeData) {
            m_RecoveryTimeRemaining += dt;
            return false;
        }
        return true;
    }
    m_TimeRemaining = m_TimeRemaining <= m_TimeRemainData ? m_TimeRemaining + dt : m_TimeRemainData;
    return false;
}

} // namespace zq
