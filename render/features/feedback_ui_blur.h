#pragma once
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/media/ease.h"
#include "platform/media/feedback.h"

namespace zq {

class TranslucentImageSource;

// A feedback step that sets, or animates over its duration, the strength of
// a translucent-image blur source.
class FeedbackUIBlur : public Feedback {
public:
    enum class Modes { OverTime = 0, Instant = 1, ToDestination = 2 };
    static inline bool FeedbackTypeAuthorized = true;

    Ref<TranslucentImageSource> translucentImageSource;
    Modes Mode = Modes::OverTime;
    float Duration = 0.2f;
    bool AllowAdditivePlays = false;
    float InstantStrength = 1;
    Ease Curve = Ease::InCubic;
    float CurveRemapZero = 0;
    float CurveRemapOne = 1;
    float DestinationStrength = 1;

    float FeedbackDuration() const override;
    // The routine running on the owner; empty when none.
    const RoutineHandle& coroutine() const { return coroutine_; }

protected:
    bool Authorized() const override { return FeedbackTypeAuthorized; }
    void CustomPlayFeedback(Vector3 position, float intensity) override;
    void CustomStopFeedback(Vector3 position, float intensity) override;

private:
    Routine UIBlurSequence();
    void SetStrength(float t);
    float strength() const;

    RoutineHandle coroutine_;
    float _initialStrength = 0;
};

} // namespace zq
