#include "devtools/tools/dev_input_script.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/gui/on_screen_gui.h"

#include <cmath>
#include <sstream>

namespace zq {

namespace {

// How many numbers each kind takes.
int numbersOf(const std::string& kind) {
    if (kind == "tap") return 2;
    if (kind == "drag") return 4;   // from x, y to x, y
    if (kind == "spread") return 1; // the change of the fingers' distance
    if (kind == "wheel") return 1;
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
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
    detach();
    engine_ = &engine;
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, "dev input script", [this] {
        const std::int64_t frame = engine_->time().frameCount();
        for (const Action& a : actions_)
            if (a.frame == frame) play(a);
    });
}

void DevInputScript::detach() {
    if (!engine_) return;
    engine_->playerLoop().removeSystem(system_);
    engine_ = nullptr;
}

void DevInputScript::play(const Action& a) {
    auto& gui = OnScreenGui::of(*engine_);
    if (a.kind == "press") {
        gui.press(a.label);
    } else if (a.kind == "tap") {
        gui.pressAt(a.numbers[0], a.numbers[1]);
    } else {
        // The touch gestures reach only the GUI here; no tool of these scenes reads them.
        EngineLog::instance().warning("dev input: frame " + std::to_string(a.frame) + ": " + a.kind +
                                      " is not played (only press and tap reach the on-screen GUI)");
    }
}

} // namespace zq
