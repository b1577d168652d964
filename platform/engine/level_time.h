#pragma once
#include "platform/engine/engine.h"

namespace zq {

// The level time: game time since the last single-mode scene load (the
// start of the run before any). The scene manager stamps each such load.
class LevelClock {
public:
    explicit LevelClock(Engine& engine) : engine_(&engine) {}
    static LevelClock& current() { return Engine::current().extension<LevelClock>(); }

    double timeSinceLevelLoad() const { return engine_->time().time() - loadedAt_; }
    void markLevelLoaded() { loadedAt_ = engine_->time().time(); }

private:
    Engine* engine_;
    double loadedAt_ = 0;
};

} // namespace zq
