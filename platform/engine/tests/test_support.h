#pragma once
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {

using Journal = std::vector<std::string>;

// A live engine on a manual clock with the log captured, per test. The
// journal outlives the engine, whose shut-down still writes to it.
struct EngineFixture {
    std::shared_ptr<ManualRealClock> clock = std::make_shared<ManualRealClock>();
    LogCapture log;
    Journal j;
    Engine engine{EngineOptions{clock, std::make_shared<FixedWallClock>(), 1}};
    // Fixed steps stay out of the way unless a test asks for them.
    EngineFixture() { engine.time().setFixedDeltaTime(1000.0f); }

    std::vector<std::string> errors() const { return log.texts(LogLevel::Error); }
};

// Writes "<label>.<callback>" for every callback it receives.
struct Recorder : Component {
    Journal* journal = nullptr;
    std::string label;
    std::function<void(Recorder&, const std::string&)> onCall;
    Recorder(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    void note(const std::string& what) {
        journal->push_back(label + "." + what);
        if (onCall) onCall(*this, what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationFocus(bool f) override { note(f ? "focus" : "unfocus"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
};

inline Journal only(const Journal& j, const std::string& suffix) {
    Journal out;
    for (auto& s : j)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

} // namespace zq::test
