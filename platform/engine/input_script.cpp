/*
 * Turns JSON text into a time-ordered event list and plays it into the engine's mouse and touch
 * state. Each apply() moves next_ past the events now due, folds them into the held state and
 * position kept between calls, and writes the outcome once at the end. Clicks skip the pointer and
 * go straight to the clicker. takeOver() belongs before the new script's first apply().
 */
#include "platform/engine/input_script.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/screen_projection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace zq {

InputScript InputScript::parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the check below.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("zq-input", 0) != 1)
        throw std::invalid_argument("not a \"zq-input\": 1 script");
    const auto it = j.find("events");
    if (it == j.end() || !it->is_array()) throw std::invalid_argument("the script's events are not a list");
    InputScript s;
    for (const auto& e : *it) {
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number())
            throw std::invalid_argument("an event has no time \"t\"");
        Event ev;
        ev.t = e["t"].get<double>();
        auto point = [&](const char* key) {
            const auto& p = e[key];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw std::invalid_argument(std::string(key) + " is not a point [x, y]");
            return Vector2{p[0].get<float>(), p[1].get<float>()};
        };
        // The first key found in this order decides: an event with both "press" and "move" is a
        // press. The value of "release" is not looked at.
        if (e.contains("press")) {
            ev.kind = Event::Kind::Press;
            ev.at = point("press");
        } else if (e.contains("move")) {
            ev.kind = Event::Kind::Move;
            ev.at = point("move");
        } else if (e.contains("release")) {
            ev.kind = Event::Kind::Release;
        } else if (e.contains("click")) {
            ev.kind = Event::Kind::Click;
            if (!e["click"].is_string() || e["click"].get<std::string>().empty())
                throw std::invalid_argument("click is not an object path");
            ev.path = e["click"].get<std::string>();
        } else {
            throw std::invalid_argument("an event is none of press, move, release, click");
        }
        if (const auto sc = e.find("screen"); sc != e.end()) {
            if (!sc->is_boolean()) throw std::invalid_argument("\"screen\" is not true or false");
            ev.screen = sc->get<bool>();
        }
        s.events_.push_back(ev);
    }
    // Stable, so events with equal times keep their written order, such as a press and a release
    // both at 0.5.
    std::stable_sort(s.events_.begin(), s.events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    return s;
}

void InputScript::click(const std::string& path) const {
    GameObject* target = GameObject::find(path);
    if (!target || !clicker_ || !clicker_(*target))
        EngineLog::instance().error("input script: nothing to click at " + path);
}

// held_ stays true until the first apply(), which then sees the change from held to lifted and
// reports the release at the old position.
void InputScript::takeOver(const InputScript& before) {
    at_ = before.at_;
    held_ = before.held_;
    releasePending_ = before.held_;
}

void InputScript::apply(Engine& engine, double now) {
    const bool wasHeld = held_;
    if (releasePending_) held_ = false;
    releasePending_ = false;
    bool began = false;
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 give
    // 0.9999999999999999, and an event at 1 still runs then.
    for (; next_ < events_.size() && events_[next_].t <= now + 1e-9; ++next_) {
        const Event& e = events_[next_];
        switch (e.kind) {
        case Event::Kind::Press:
            began = true;
            held_ = true;
            // Press, release, press in one frame ends held, with no lift left over for the next.
            releasePending_ = false;
            at_ = e;
            break;
        case Event::Kind::Move: at_ = e; break;
        // Runs before this call has written the pointer state below.
        case Event::Kind::Click: click(e.path); break;
        case Event::Kind::Release:
            // A press and its release due in one frame still make a tap: the
            // finger lies for this frame and lifts in the next.
            if (began) releasePending_ = true;
            else held_ = false;
            break;
        }
    }
    // Compares the start and end of the call, so a lift followed by a new press in the same frame
    // reports no release.
    releasedNow_ = wasHeld && !held_;
    Vector2 screen = at_.at;
    // Projected anew each frame, so a finger resting on a world point follows a moving camera.
    if (!at_.screen)
        if (const auto& project = ScreenProjection::of(engine).worldToScreen)
            if (const auto s = project({at_.at.x, at_.at.y, 0})) screen = *s;
    auto& in = engine.input();
    in.touches.clear();
    in.mouseButton0Down = began;
    in.mousePosition = screen;
    auto& pointer = PointerInput::of(engine);
    pointer.mouseButton0Held = held_;
    pointer.mouseButton0Up = releasedNow_;
    // In the frame of the lift there is no touch; mouseButton0Up alone tells of it.
    if (held_) in.touches.push_back({0, screen, began});
}

} // namespace zq
