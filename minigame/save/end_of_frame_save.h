#pragma once
#include "platform/engine/player_loop.h"

namespace zq {
class Engine;
}

namespace zq::minigame {

// The mini-game's one save per frame (one per engine, Engine::extension): at
// the end of a frame in which a value was written "at once" or the live save
// controller's coins, hero, castle level or lists changed, the controller's
// SaveData runs if needed and the store is saved once, atomically (the
// preference store's temporary file, flush and rename), and waited for. A
// kill therefore leaves the store of the last whole frame: a claim and its
// coins land together or not at all.
class EndOfFrameSave {
public:
    explicit EndOfFrameSave(Engine& engine);
    ~EndOfFrameSave();
    EndOfFrameSave(const EndOfFrameSave&) = delete;
    EndOfFrameSave& operator=(const EndOfFrameSave&) = delete;

    // The current engine's, made on first use.
    static EndOfFrameSave& current();

    // A value went into the store in memory.
    void markWritten() { written_ = true; }
    bool pending() const { return written_; }
    // What the end of a frame does; also now, for a pause or a focus loss.
    void saveNow();
    // Stores saved so far.
    int saves() const { return saves_; }

private:
    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    bool written_ = false;
    int saves_ = 0;
};

} // namespace zq::minigame
