/*
 * Replays a JSON list of timed pointer events as touches and clicks. parse validates the text and
 * sorts the events by time; apply, called with the current time, consumes the events that have
 * come due and rebuilds the engine's touch list. The held state, the position and the index of the
 * next event carry over between calls, so each event is used once.
 */
#include "app/pinpull/input_script.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace zq::app {

InputScript InputScript::parse(std::string_view text) {
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so is refused by the next test.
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
        // Called only after contains has found the key, because operator[] on a const JSON object
        // requires it to exist.
        auto point = [&](const char* key) {
            const auto& p = e[key];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw std::invalid_argument(std::string(key) + " is not a point [x, y]");
            return Vector2{p[0].get<float>(), p[1].get<float>()};
        };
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
        s.events_.push_back(ev);
    }
    // Stable, so events with the same time keep their order in the script.
    std::stable_sort(s.events_.begin(), s.events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    return s;
}

void InputScript::click(const std::string& path) const {
    GameObject* target = GameObject::find(path);
    if (!target || !clicker_ || !clicker_(*target))
        EngineLog::instance().error("input script: nothing to click at " + path);
}

void InputScript::apply(Engine& engine, double now) {
    bool began = false;
    // The 1e-9 absorbs rounding in now. Events due together merge: a press and a move in one call
    // give a single touch at the move's point, still marked as begun.
    for (; next_ < events_.size() && events_[next_].t <= now + 1e-9; ++next_) {
        const Event& e = events_[next_];
        switch (e.kind) {
        case Event::Kind::Press:
            began = true;
            held_ = true;
            at_ = e.at;
            break;
        case Event::Kind::Move: at_ = e.at; break;
        case Event::Kind::Release: held_ = false; break;
        case Event::Kind::Click: click(e.path); break;
        }
    }
    auto& touches = engine.input().touches;
    touches.clear();
    if (!held_) return;
    Vector2 screen = at_;
    // Script points are world coordinates, converted again on each call, so a held touch keeps to
    // its world point when the camera moves. Without a main camera they pass through unchanged.
    if (Camera* cam = Camera::main()) {
        const Vector3 s = cam->WorldToScreenPoint({at_.x, at_.y, 0});
        screen = {s.x, s.y};
    }
    touches.push_back({0, screen, began});
}

} // namespace zq::app
