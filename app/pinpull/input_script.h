#pragma once
#include "platform/engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq {
class Engine;
}

namespace zq::app {

// A timed pointer script ("zq-input 1"): presses, moves and releases at world
// points, each at a time in seconds from the start:
//   {"zq-input": 1, "events": [{"t": 0.5, "press": [x, y]}, {"t": 0.6, "move": [x, y]},
//                              {"t": 0.7, "release": true}]}
// Played against the main camera: each frame takes the events due by then.
class InputScript {
public:
    struct Event {
        enum class Kind { Press, Move, Release } kind = Kind::Press;
        double t = 0;
        Vector2 at{};
    };

    // Throws std::invalid_argument with the reason for text of another shape.
    static InputScript parse(std::string_view text);

    // Sets the engine's pointer for the frame that begins at time `now`.
    void apply(Engine& engine, double now);
    bool done() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
    bool held_ = false;
    Vector2 at_{};
};

} // namespace zq::app
