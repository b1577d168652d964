#pragma once
#include <memory>

namespace zq {

// One of the battle's update schedulers, ticking in one engine phase. The
// agents it ticks arrive with the battle work.
class UpdateSystem {
public:
    enum class Mode { None = 0, Update = 1, LateUpdate = 2, FixedUpdate = 3 };
    explicit UpdateSystem(Mode mode) : mode_(mode) {}
    Mode mode() const { return mode_; }

private:
    Mode mode_;
};

// The registry of the battle's game systems. This form creates the three
// update schedulers; the twelve game systems arrive with the battle work.
// They are held as a single instance, so resetSingletons() forgets them.
class GS {
public:
    // Called once at the end of the entry component's start.
    static void RuntimeOnLoad();
    static UpdateSystem* Update();
    static UpdateSystem* LateUpdate();
    static UpdateSystem* FixedUpdate();
};

} // namespace zq
