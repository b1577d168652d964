#pragma once
#include "battle/systems/base_action_ctrl.h"

#include <memory>
#include <string>

namespace zq {

class Tween;
class ZqActorLoader;

// One change of an animator float of a character ("ui"): a tween to the
// target value, and on Stop a tween back to the recovery value. Its tweens
// hold the actor weakly, so one outliving the actor writes nothing.
class AniMotionAction : public BaseActionCtrl {
public:
    int EntryId = 0;
    bool HasDeleted = false;
    std::weak_ptr<ZqActorLoader> m_targetloader;
    std::string m_targetFloatName;
    float m_targetChangeTime = 0;
    float m_targetChangeValue = 0;
    float m_recoveryValue = 0;
    float m_recoveryChangeTime = 0;
    std::shared_ptr<Tween> m_tempTweener;

    AniMotionAction(int entryId, std::weak_ptr<ZqActorLoader> loader, std::string floatName, float changeTime,
                    float value, float recoveryTime, float recoveryValue);
    void Play() override;
    // Kills the running tween where it is and tweens to the recovery value.
    void Stop() override;
    // Pause and play of the running tween, unless it has completed.
    void Pause() override;
    void Resume() override;
    bool OnUpdate(float) override { return false; }
    void Dispose() override;

private:
    void tweenTo(float value, float time);
};

} // namespace zq
