#pragma once
#include "platform/engine/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;
class GameObject;

// A timed pointer script ("zq-input 1"): presses, moves and releases, each at
// a time in seconds from the start, at world points (z 0) or, with
// "screen": true, at screen pixels from the lower left:
//   {"zq-input": 1, "events": [{"t": 0.5, "press": [x, y]}, {"t": 0.6, "move": [x, y]},
//                              {"t": 0.7, "release": true}, {"t": 1, "press": [540, 960], "screen": true}]}
// World points reach the screen through the engine's ScreenProjection (the
// main camera once one renders). Each frame takes the events due by then and
// sets the first finger and the mouse's primary button alike. A click,
// {"t": 1.0, "click": "Canvas/BtnPlay"}, goes to the active object at that
// path (GameObject::find) through the clicker the caller gives (the UI's
// click handlers live above the engine); an object nothing takes is an
// error line.
class InputScript {
public:
    struct Event {
        enum class Kind { Press, Move, Release, Click } kind = Kind::Press;
        double t = 0;
        Vector2 at{};
        bool screen = false;
        std::string path{}; // a click's object
    };

    // Throws std::invalid_argument with the reason for text of another shape.
    static InputScript parse(std::string_view text);

    // Runs a click on the object; false when nothing there takes it.
    using Clicker = std::function<bool(GameObject&)>;
    void setClicker(Clicker c) { clicker_ = std::move(c); }

    // Sets the engine's pointer for the frame that begins at time `now`.
    void apply(Engine& engine, double now);
    bool done() const { return next_ >= events_.size(); }
    // Done, released, and the release's frame is over: nothing left to set.
    bool idle() const { return done() && !held_ && !releasedNow_ && !releasePending_; }
    const std::vector<Event>& events() const { return events_; }
    // Starts where `before` left the pointer: a finger it holds lifts in this
    // script's first frame, unless that frame presses anew.
    void takeOver(const InputScript& before);

private:
    void click(const std::string& path) const;
    std::vector<Event> events_;
    Clicker clicker_;
    std::size_t next_ = 0;
    bool held_ = false;
    bool releasedNow_ = false;
    bool releasePending_ = false;
    Event at_{};
};

} // namespace zq
