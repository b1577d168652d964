#pragma once
#include "platform/engine/player_loop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class Engine;

// Scripted input for a test scene, one action a line: "<frame> press <label>",
// "<frame> tap <x> <y>" (screen pixels, top left), and the gestures "drag",
// "spread" and "wheel" with their numbers. Blank lines and lines starting
// with "#" are skipped. Each action is played at the start of its frame.
class DevInputScript {
public:
    struct Action {
        std::int64_t frame = 0;
        std::string kind;
        std::string label;
        std::vector<float> numbers;
    };

    // Null with error naming the line when a line is not understood.
    static std::optional<DevInputScript> Parse(const std::string& text, std::string& error);
    void add(Action a) { actions_.push_back(std::move(a)); }
    const std::vector<Action>& actions() const { return actions_; }

    // Plays the actions on the engine's GUI from now on, until stopped.
    void attach(Engine& engine);
    void detach();
    ~DevInputScript() { detach(); }
    DevInputScript() = default;
    DevInputScript(const DevInputScript& o) : actions_(o.actions_) {}
    DevInputScript& operator=(const DevInputScript&) = delete;

private:
    void play(const Action& a);
    std::vector<Action> actions_;
    Engine* engine_ = nullptr;
    PlayerLoop::SystemId system_ = 0;
};

} // namespace zq
