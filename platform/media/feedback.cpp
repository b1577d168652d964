/*
 * Gates a step's play and stop behind its active flag and its permission, and takes direction and
 * duration scale from the owning player. With a null owner a step runs forwards, unscaled.
 */
#include "platform/media/feedback.h"

#include "platform/engine/engine.h"
#include "platform/media/feedback_player.h"

namespace zq {

bool Feedback::NormalPlayDirection() const {
    FeedbackPlayer* p = Owner.get();
    return !p || !p->playsBackwards;
}

float Feedback::FeedbackDeltaTime() const { return Engine::current().time().deltaTime(); }

float Feedback::ApplyTimeMultiplier(float seconds) const {
    FeedbackPlayer* p = Owner.get();
    return p ? seconds * p->DurationMultiplier : seconds;
}

void Feedback::Play(Vector3 position, float intensity) {
    if (!Active || !Authorized()) return;
    CustomPlayFeedback(position, intensity);
}

void Feedback::Stop(Vector3 position, float intensity) {
    // A step deactivated while it runs fails this check, so its custom stop is not called.
    if (!Active || !Authorized()) return;
    CustomStopFeedback(position, intensity);
}

} // namespace zq
