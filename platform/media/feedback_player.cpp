/*
 * Holds shared steps and plays or stops them in the order they were added, at the player's
 * position.
 */
#include "platform/media/feedback_player.h"

#include "platform/engine/transform.h"
#include "platform/media/feedback.h"

namespace zq {

Feedback& FeedbackPlayer::Add(std::shared_ptr<Feedback> f) {
    // Must come before the move below, which empties f.
    f->Owner = this;
    Feedbacks.push_back(std::move(f));
    return *Feedbacks.back();
}

void FeedbackPlayer::PlayFeedbacks() {
    for (auto& f : Feedbacks) f->Play(transform().position());
}

void FeedbackPlayer::StopFeedbacks() {
    for (auto& f : Feedbacks) f->Stop(transform().position());
}

} // namespace zq
