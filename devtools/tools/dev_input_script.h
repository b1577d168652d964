#pragma once
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class Engine;

// Scripted input for a test scene, one action a line: "<frame> press <label>"
// for the on-screen GUI, and the device's: "<frame> tap <x> <y>" (screen
// pixels from the top left: a press of the GUI there, and a finger down for
// that frame, lifted the next), "<frame> drag <x0> <y0> <x1> <y1>" (one finger
// down at the first point, moved there over kGestureMoves frames, lifted the
// frame after), "<frame> spread <d>" (two fingers kSpreadStart apart about
// the screen's centre, moved to kSpreadStart + d apart the same way) and
// "<frame> wheel <d>". The single finger of a tap or a drag, and the wheel,
// also reach the live UI event system as its pointer, as a device's input
// module sends them, so the scenes' UI buttons take taps. Blank lines and
// lines starting with "#" are skipped. Each action starts at the start of
// its frame, before the frame's updates.
class DevInputScript {
public:
    static constexpr int kGestureMoves = 4;
    static constexpr float kSpreadStart = 200;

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
    // One step of a gesture, due at a frame.
    struct Step {
        std::int64_t frame;
        std::function<void()> run;
    };
    void play(const Action& a);
    void tap(std::int64_t frame, Vector2 at);
    void drag(std::int64_t frame, Vector2 from, Vector2 to);
    void spread(std::int64_t frame, float change);
    std::vector<Action> actions_;
    std::vector<Step> steps_;
    int nextFinger_ = 0;
    Engine* engine_ = nullptr;
    PlayerLoop::SystemId system_ = 0;
};

} // namespace zq
