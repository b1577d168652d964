/*
 * Sets the blur strength of a translucent image source at once, or eases it in a routine run by
 * the owning player. Each frame the routine passes normalized time to SetStrength, which turns it
 * into a strength according to Mode. Stopping ends the routine and drops its handle.
 */
#include "render/features/feedback_ui_blur.h"

#include "platform/media/feedback_player.h"
#include "platform/ui/translucent_image_source.h"

namespace zq {

namespace {

float tween(float t, float from, float to, Ease curve) { return from + (to - from) * evaluateEase(curve, t); }

} // namespace

float FeedbackUIBlur::FeedbackDuration() const {
    return Mode == Modes::Instant ? 0 : ApplyTimeMultiplier(Duration);
}

float FeedbackUIBlur::strength() const {
    TranslucentImageSource* s = translucentImageSource.get();
    return s ? s->config.Strength : 0;
}

void FeedbackUIBlur::CustomPlayFeedback(Vector3, float) {
    if (Mode == Modes::Instant) {
        if (auto* s = translucentImageSource.get()) s->config.Strength = InstantStrength;
        return;
    }
    FeedbackPlayer* owner = Owner.get();
    if (!owner) return;
    if (coroutine_.running() && !AllowAdditivePlays) return;
    coroutine_ = owner->startRoutine(UIBlurSequence());
}

Routine FeedbackUIBlur::UIBlurSequence() {
    const float duration = FeedbackDuration();
    const bool forward = NormalPlayDirection();
    float journey = forward ? 0 : duration;
    _initialStrength = strength();
    IsPlaying = true;
    // Forward, journey climbs from 0; in reverse it falls from duration. With 0.2 seconds and 0.05
    // a frame, t goes 0, 0.25, 0.5 and on. A duration of 0 skips the loop, so the division never
    // sees it.
    while (journey >= 0 && journey <= duration && duration > 0) {
        SetStrength(journey / duration);
        journey += forward ? FeedbackDeltaTime() : -FeedbackDeltaTime();
        co_await nextFrame();
    }
    // Frame steps seldom land exactly on the end, so the final strength is set explicitly.
    SetStrength(FinalNormalizedTime());
    coroutine_ = RoutineHandle();
    IsPlaying = false;
}

void FeedbackUIBlur::SetStrength(float t) {
    float v = 0;
    if (Mode == Modes::ToDestination) v = tween(t, _initialStrength, DestinationStrength, Curve);
    else if (Mode == Modes::OverTime) v = tween(t, CurveRemapZero, CurveRemapOne, Curve);
    InstantStrength = v;
    if (auto* s = translucentImageSource.get()) s->config.Strength = v;
}

void FeedbackUIBlur::CustomStopFeedback(Vector3, float) {
    IsPlaying = false;
    // The routine is stopped with the step, so it sets no strength after it.
    if (FeedbackPlayer* owner = Owner.get(); owner && coroutine_) owner->stopRoutine(coroutine_);
    coroutine_ = RoutineHandle();
}

} // namespace zq
