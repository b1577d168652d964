#pragma once
#include "platform/engine/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {
class Engine;
class GameObject;
} // namespace zq

namespace zq::app {

// A timed pointer script ("zq-input 1"): presses, moves and releases at world
// points, each at a time in seconds from the start:
//   {"zq-input": 1, "events": [{"t": 0.5, "press": [x, y]}, {"t": 0.6, "move": [x, y]},
//                              {"t": 0.7, "release": true}, {"t": 1.0, "click": "Canvas/BtnPlay"}]}
// Played against the main camera: each frame takes the events due by then. A
// click goes to the active object at that path (GameObject::find) through
// the clicker the caller gives (the UI's click handlers live above the
// engine); an object nothing takes is an error line.
class InputScript {
public:
    struct Event {
        enum class Kind { Press, Move, Release, Click } kind = Kind::Press;
        double t = 0;
        Vector2 at{};
        std::string path; // a click's object
    };

    // Throws std::invalid_argument with the reason for text of another shape.
    static InputScript parse(std::string_view text);

    // Runs a click on the object; false when nothing there takes it.
    using Clicker = std::function<bool(GameObject&)>;
    void setClicker(Clicker c) { clicker_ = std::move(c); }

    // Sets the engine's pointer for the frame that begins at time `now`.
    void apply(Engine& engine, double now);
    bool done() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

private:
    void click(const std::string& path) const;
    std::vector<Event> events_;
    Clicker clicker_;
    std::size_t next_ = 0;
    bool held_ = false;
    Vector2 at_{};
};

} // namespace zq::app
