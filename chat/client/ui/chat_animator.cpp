/*
 * Advances the current state's clock each frame and sends the events it passed to the object's
 * receivers; Play resets the clock.
 */
#include "chat/client/ui/chat_animator.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <cmath>

namespace zq::parlo {

const ChatAnimator::State* ChatAnimator::find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool ChatAnimator::Play(const std::string& state) {
    if (!find(state)) return false;
    current_ = state;
    time_ = 0;
    played_.push_back(state);
    return true;
}

void ChatAnimator::update() {
    const State* s = find(current_);
    if (!s || speed == 0) return;
    float before = time_;
    time_ += Engine::current().time().deltaTime() * speed;
    // Names are gathered first and sent after the clock is settled, so a receiver that calls Play
    // keeps its fresh start.
    std::vector<std::string> due;
    // A step from 0.4 to 0.6 sends an event at 0.4, not one at 0.6.
    for (const auto& e : s->events)
        if (e.time >= before && e.time < time_) due.push_back(e.function);
    if (time_ >= s->length) time_ = s->loop && s->length > 0 ? std::fmod(time_, s->length) : s->length;
    for (const auto& f : due)
        for (auto* r : gameObject().getComponents<Receiver>())
            if (auto* c = dynamic_cast<Component*>(r); c && c->isActiveAndEnabled()) r->OnAnimationEvent(f);
}

} // namespace zq::parlo
