#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class FeedbackPlayer;

// One step of a feedback sequence: what a sequence plays on a cue. A step
// plays and stops only while it is active and its type is allowed; a step
// that takes time runs its routine on the player that owns it.
class Feedback {
public:
    virtual ~Feedback() = default;

    bool Active = true;
    bool IsPlaying = false;
    Ref<FeedbackPlayer> Owner;

    // Seconds the step lasts, after the owner's time multiplier.
    virtual float FeedbackDuration() const { return 0; }
    // The owner's direction: forwards unless it plays backwards.
    bool NormalPlayDirection() const;
    // The frame time the step moves by (the game's).
    float FeedbackDeltaTime() const;
    // Where a finished step ends: 1 forwards, 0 backwards.
    float FinalNormalizedTime() const { return NormalPlayDirection() ? 1.0f : 0.0f; }
    float ApplyTimeMultiplier(float seconds) const;

    void Play(Vector3 position, float intensity = 1);
    void Stop(Vector3 position, float intensity = 1);

protected:
    virtual bool Authorized() const { return true; }
    virtual void CustomPlayFeedback(Vector3 position, float intensity) = 0;
    virtual void CustomStopFeedback(Vector3 /*position*/, float /*intensity*/) {}
};

} // namespace zq
