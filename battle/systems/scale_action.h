#pragma once
#include "battle/systems/base_action_ctrl.h"

#include <memory>

namespace zq {

class ZqActorLoader;

// One scale change of a character's model: its delta joins the actor's
// wanted scale, which the model tweens to over the time still to run; its
// removal takes the delta out again and tweens back over the recovery time.
class ScaleAction : public BaseActionCtrl {
public:
    int EntryID = 0;
    bool BuffHasRemove = false;
    float m_TargetScaleValue = 0;
    float m_TimeRemainData = 0;
    float m_RecoveryTimeData = 0;
    float m_TimeRemaining = 0;
    float m_RecoveryTimeRemaining = 0;
    std::weak_ptr<ZqActorLoader> m_TargetLoader;
    int m_ScaleId = -1;

    ScaleAction(int entryId, float delta, float time, float recovery, std::weak_ptr<ZqActorLoader> loader)
        : EntryID(entryId), m_TargetScaleValue(delta), m_TimeRemainData(time), m_RecoveryTimeData(recovery),
          m_TargetLoader(std::move(loader)) {}
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    // Tweens to the wanted scale over the recovery time.
    void DoEnd();
    // Counts the scaling (or, once removed, the recovery); true when the
    // recovery has run.
    bool OnUpdate(float dt) override;
};

} // namespace zq
