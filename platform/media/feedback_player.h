#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>
#include <vector>

namespace zq {

class Feedback;

// Plays a sequence of feedback steps; the steps that take time run their
// routines on it.
class FeedbackPlayer : public Component {
public:
    const char* typeName() const override { return "FeedbackPlayer"; }
    FeedbackPlayer() = default;
    // The steps belong to the player that added them: a copy starts without.
    FeedbackPlayer(const FeedbackPlayer& o)
        : Component(o), DurationMultiplier(o.DurationMultiplier), playsBackwards(o.playsBackwards) {}
    // Scales every step's duration.
    float DurationMultiplier = 1;
    bool playsBackwards = false;
    std::vector<std::shared_ptr<Feedback>> Feedbacks;

    // Adds a step owned by this player.
    Feedback& Add(std::shared_ptr<Feedback> f);
    void PlayFeedbacks();
    void StopFeedbacks();
};

} // namespace zq
