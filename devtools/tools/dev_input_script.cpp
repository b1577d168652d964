/*
 * Parses a text script into actions and plays them as GUI presses, touches and UI pointer events
 * at given frames. Parse() builds the action list; attach() registers a system at the start of the
 * frame that hands the current frame's actions to play(). Gestures queue their later moves and
 * releases in steps_, and the same system runs those once they are due. The engine is held by
 * pointer, so it must stay alive until detach() or the destructor has run.
 */
#include "devtools/tools/dev_input_script.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/gui/touch_input.h"
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zq {

namespace {

// The UI's pointer, when a scene has an event system. Looked up at each step:
// a gesture may outlive the scene it began in.
template <class F>
void toEvents(F&& send) {
    if (EventSystem* events = EventSystem::current()) send(*events);
}

// How many numbers each kind takes.
int numbersOf(const std::string& kind) {
    if (kind == "tap") return 2;
    if (kind == "drag") return 4;   // from x, y to x, y
    if (kind == "spread") return 1; // the change of the fingers' distance
    if (kind == "wheel") return 1;
    // Parse() reports a negative count as an unknown action. "press" never gets here, since it
    // takes a label and not numbers.
    return -1;
}

} // namespace

std::optional<DevInputScript> DevInputScript::Parse(const std::string& text, std::string& error) {
    DevInputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Text with Windows line ends leaves a carriage return here, which would otherwise become
        // part of a press label.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Fills error and yields the empty result, so a single bad line rejects the whole script.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + " \"" + line + "\": " + why;
            return std::nullopt;
        };
        std::istringstream in(line);
        Action a;
        if (!(in >> a.frame) || a.frame < 1) return bad("must start with a frame number from 1");
        if (!(in >> a.kind)) return bad("needs an action: press, tap, drag, spread or wheel");
        if (a.kind == "press") {
            std::getline(in, a.label);
            const auto from = a.label.find_first_not_of(" \t");
            if (from == std::string::npos) return bad("press needs a label");
            // The label is the rest of the line, so it may contain spaces: "10 press Start game"
            // gives "Start game". Trailing blanks are kept.
            a.label = a.label.substr(from);
        } else {
            const int n = numbersOf(a.kind);
            if (n < 0) return bad("unknown action " + a.kind + " (press, tap, drag, spread or wheel)");
            for (int i = 0; i < n; ++i) {
                float v = 0;
                if (!(in >> v) || !std::isfinite(v))
                    return bad(a.kind + " needs " + std::to_string(n) + " numbers");
                a.numbers.push_back(v);
            }
            std::string extra;
            if (in >> extra) return bad("more than " + std::to_string(n) + " numbers");
        }
        script.actions_.push_back(std::move(a));
    }
    return script;
}

void DevInputScript::attach(Engine& engine) {
    // Attaching again first removes the earlier system and its pending steps, so actions don't
    // play twice in a frame.
    detach();
    engine_ = &engine;
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, "dev input script", [this] {
        const std::int64_t frame = engine_->time().frameCount();
        // Frames are compared for equality, so an action whose frame has already passed at
        // attach() is not played. Steps made here are due next frame at the earliest and stay
        // queued below.
        for (const Action& a : actions_)
            if (a.frame == frame) play(a);
        // Steps run in the order they were made; a step may not add steps.
        std::vector<Step> due;
        // Due steps are moved out before the first one runs, so no step runs while steps_ is being
        // rearranged.
        std::erase_if(steps_, [&](Step& st) {
            if (st.frame > frame) return false;
            due.push_back(std::move(st));
            return true;
        });
        for (Step& st : due) st.run();
    });
}

void DevInputScript::detach() {
    if (!engine_) return;
    // The system's lambda captures this, so it has to be removed before the script is destroyed.
    engine_->playerLoop().removeSystem(system_);
    engine_ = nullptr;
    steps_.clear();
}

// The numbers are read by index without checking their count. Parse() guarantees it; an action
// passed to add() must bring as many as numbersOf() gives for its kind.
void DevInputScript::play(const Action& a) {
    auto& gui = OnScreenGui::of(*engine_);
    const float h = static_cast<float>(engine_->screen().height);
    if (a.kind == "press") {
        gui.press(a.label);
    } else if (a.kind == "tap") {
        gui.pressAt(a.numbers[0], a.numbers[1]);
        // On a screen 720 pixels high, a script y of 100 reaches the finger as 620, while
        // pressAt() takes the 100 unchanged.
        tap(a.frame, {a.numbers[0], h - a.numbers[1]});
    } else if (a.kind == "drag") {
        // The script counts from the top left like the GUI, the fingers from the lower left.
        drag(a.frame, {a.numbers[0], h - a.numbers[1]}, {a.numbers[2], h - a.numbers[3]});
    } else if (a.kind == "spread") {
        spread(a.frame, a.numbers[0]);
    } else if (a.kind == "wheel") {
        TouchInput& input = TouchInput::of(*engine_);
        input.Scroll(a.numbers[0]);
        toEvents([&](EventSystem& e) { e.Scroll(input.mousePosition(), {0, a.numbers[0]}); });
    }
}

void DevInputScript::tap(std::int64_t frame, Vector2 at) {
    TouchInput& input = TouchInput::of(*engine_);
    // Each gesture takes a new finger id, so gestures that overlap in time don't move or lift each
    // other's finger.
    const int finger = nextFinger_++;
    input.Begin(finger, at);
    toEvents([at](EventSystem& e) { e.PointerDown(at); });
    // Capturing input by reference refers to the TouchInput object itself and not to the local
    // name, so the step can use it after tap() has returned.
    steps_.push_back({frame + 1, [&input, finger, at] {
                          input.End(finger);
                          toEvents([at](EventSystem& e) { e.PointerUp(at); });
                      }});
}

void DevInputScript::drag(std::int64_t frame, Vector2 from, Vector2 to) {
    TouchInput& input = TouchInput::of(*engine_);
    const int finger = nextFinger_++;
    input.Begin(finger, from);
    toEvents([from](EventSystem& e) { e.PointerDown(from); });
    for (int k = 1; k <= kGestureMoves; ++k) {
        // The fraction goes 0.25, 0.5, 0.75, 1: a drag from x 100 to 300 moves to 150, 200, 250
        // and 300 in the four frames after the press. The release comes one frame later, at the
        // end point.
        const float f = static_cast<float>(k) / kGestureMoves;
        steps_.push_back({frame + k, [&input, finger, p = from + (to - from) * f] {
                              input.Move(finger, p);
                              toEvents([p](EventSystem& e) { e.PointerMove(p); });
                          }});
    }
    steps_.push_back({frame + kGestureMoves + 1, [&input, finger, to] {
                          input.End(finger);
                          toEvents([to](EventSystem& e) { e.PointerUp(to); });
                      }});
}

void DevInputScript::spread(std::int64_t frame, float change) {
    TouchInput& input = TouchInput::of(*engine_);
    const Vector2 centre{engine_->screen().width * 0.5f, engine_->screen().height * 0.5f};
    const int a = nextFinger_++, b = nextFinger_++;
    auto place = [&input, a, b, centre](float apart, bool begin) {
        // A negative change may ask for less than no distance. A change of -300 gives 125, 50, -25
        // and -100; the last two are held at 0, so the fingers meet at the centre and don't swap
        // sides.
        const Vector2 half{std::max(apart, 0.0f) * 0.5f, 0};
        if (begin) {
            input.Begin(a, centre - half);
            input.Begin(b, centre + half);
        } else {
            input.Move(a, centre - half);
            input.Move(b, centre + half);
        }
    };
    place(kSpreadStart, true);
    for (int k = 1; k <= kGestureMoves; ++k) {
        const float apart = kSpreadStart + change * static_cast<float>(k) / kGestureMoves;
        // The step holds its own copy of place, with the finger ids and the centre in it, so the
        // centre stays fixed even if the screen size changes during the gesture.
        steps_.push_back({frame + k, [place, apart] { place(apart, false); }});
    }
    steps_.push_back({frame + kGestureMoves + 1, [&input, a, b] {
                          input.End(a);
                          input.End(b);
                      }});
}

} // namespace zq
