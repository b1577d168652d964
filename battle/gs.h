#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zq {

// One of the battle's update schedulers (per frame, after each frame, at each
// physics step). The game systems it ticks arrive with the battle work.
class UpdateSystem {
public:
    explicit UpdateSystem(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// The registry of the battle's game systems.
class GS {
public:
    // Creates the three update schedulers; called once at the end of the
    // entry component's start.
    static void RuntimeOnLoad();
    static UpdateSystem* updateSystem();
    static UpdateSystem* lateUpdateSystem();
    static UpdateSystem* fixedUpdateSystem();
    static void Reset();
};

} // namespace zq
