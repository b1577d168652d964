#pragma once
#include "platform/engine/component.h"

#include <string>
#include <vector>

namespace zq::parlo {

// The chat's animator, the least its views need of one until the media
// stand-in has animators: named states with a length and timed events, a
// speed, Play by name. Stepped each frame by game time times the speed; an
// event whose time the step passes calls OnAnimationEvent with its function
// name on every enabled receiver on the same object, as animation events
// call the object's methods. Plays are recorded.
class ChatAnimator : public Component {
public:
    const char* typeName() const override { return "ChatAnimator"; }

    struct Event {
        float time = 0;
        std::string function;
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        std::vector<Event> events;
    };
    // Components on the animator's object that take its events.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void OnAnimationEvent(const std::string& function) = 0;
    };

    std::vector<State> states;
    float speed = 1;

    // Starts the state from its beginning; false for a state it does not have.
    bool Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    const std::vector<std::string>& played() const { return played_; }

    void update() override;

private:
    const State* find(const std::string& name) const;
    std::string current_;
    float time_ = 0;
    std::vector<std::string> played_;
};

} // namespace zq::parlo
