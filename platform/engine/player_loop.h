#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// The phases of one frame, in the order they run (docs/ARCHITECTURE.md).
enum class Phase {
    FrameBegin,  // time advanced; the engine's main-thread queue drained; then systems
    Starts,      // pending start() calls, drained until none is left
    FixedUpdate, // 0..n fixed steps: fixedUpdate() of components, then systems, per step
    Update,      // update() of components, then systems
    Sequences,   // systems only (timed sequences, step schedulers)
    Tweens,      // systems only
    LateUpdate,  // lateUpdate() of components, then systems
    Routines,    // routines whose waits ended, then systems
    Render,      // systems only (the render stand-in draws the frame's cameras)
    Gui,         // systems only (the immediate-mode GUI's pass over the frame as drawn)
    EndOfFrame,  // routines waiting for the end of the frame, then systems
    Destroys,    // destroy() requests of this frame carried out, then systems
};
inline constexpr int kPhaseCount = 12;
const char* phaseName(Phase p);

// Per-phase callbacks that later subsystems plug in without editing the
// engine. Within a phase, the engine's own work runs first, then the systems
// in the order they were added.
class PlayerLoop {
public:
    using SystemId = std::uint64_t;

    SystemId addSystem(Phase phase, std::string name, std::function<void()> fn);
    // Takes effect at once; a system removed during its phase does not run again.
    bool removeSystem(SystemId id);
    std::vector<std::string> systemNames(Phase phase) const;

    // The phase being run, when inside a frame.
    bool inFrame() const { return inFrame_; }
    Phase currentPhase() const { return phase_; }

    // Runs the systems of one phase; an exception from one is logged and the
    // next one runs. Called by the engine.
    void runSystems(Phase phase);
    void setPhase(Phase p) { phase_ = p; }
    void setInFrame(bool on) { inFrame_ = on; }

private:
    struct System {
        SystemId id;
        Phase phase;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<System>> systems_[kPhaseCount];
    SystemId nextId_ = 1;
    Phase phase_ = Phase::FrameBegin;
    bool inFrame_ = false;
    int running_ = 0;
};

} // namespace zq
