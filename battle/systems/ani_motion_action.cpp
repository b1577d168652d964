/*
 * Moves one animator float of an actor by tweens. Play and Stop both go through tweenTo, which
 * starts a tween and keeps its handle; Pause, Resume and Dispose act on that handle alone. Stop
 * ends the old tween before it starts the way back, since the new handle replaces the old.
 */
#include "battle/systems/ani_motion_action.h"

#include "platform/base/log.h"
#include "platform/media/tween_manager.h"
#include "world/actors/zq_actor_loader.h"

namespace zq {

AniMotionAction::AniMotionAction(int entryId, std::weak_ptr<ZqActorLoader> loader, std::string floatName,
                                 float changeTime, float value, float recoveryTime, float recoveryValue)
    : EntryId(entryId), m_targetloader(std::move(loader)), m_targetFloatName(std::move(floatName)),
      m_targetChangeTime(changeTime), m_targetChangeValue(value), m_recoveryValue(recoveryValue),
      m_recoveryChangeTime(recoveryTime) {}

void AniMotionAction::tweenTo(float value, float time) {
    TweenManager* tweens = TweenManager::current();
    if (!tweens) {
        EngineLog::instance().warning("AniMotionAction: no tween manager, " + m_targetFloatName + " does not change");
        return;
    }
    // The two closures capture copies of the weak pointer and the name instead of this, so a tween
    // can outlast the action object.
    std::weak_ptr<ZqActorLoader> target = m_targetloader;
    const std::string name = m_targetFloatName;
    m_tempTweener = tweens->Play(TweenManager::DOTo(
        [target, name] {
            auto loader = target.lock();
            return loader ? loader->AnimatorGetFloat(name) : 0.0f;
        },
        [target, name](float v) {
            if (auto loader = target.lock()) loader->AnimatorSetFloat(name, v);
        },
        value, time));
}

void AniMotionAction::Play() { tweenTo(m_targetChangeValue, m_targetChangeTime); }

void AniMotionAction::Stop() {
    if (m_tempTweener) m_tempTweener->Kill(false);
    tweenTo(m_recoveryValue, m_recoveryChangeTime);
}

void AniMotionAction::Pause() {
    if (m_tempTweener && !m_tempTweener->isComplete()) m_tempTweener->Pause();
}

void AniMotionAction::Resume() {
    if (m_tempTweener && !m_tempTweener->isComplete()) m_tempTweener->Play();
}

void AniMotionAction::Dispose() {
    // Unlike Stop, no recovery tween follows, so the float keeps the value it had reached.
    if (m_tempTweener) m_tempTweener->Kill(false);
}

} // namespace zq
