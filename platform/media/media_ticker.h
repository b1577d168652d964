#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/player_loop.h"

#include <algorithm>
#include <vector>

namespace zq {

// The live components of one media kind in one engine, stepped by a single
// player-loop system (T::kTickPhase, named T::kTickName) so that a kind with
// no live component costs nothing a frame. Components join in onEnable and
// leave in onDisable (or when destroyed); one leaving while the kind is being
// stepped is skipped, one joining is stepped from the next frame on.
template <class T>
class MediaTicker {
public:
    explicit MediaTicker(Engine& engine) : engine_(engine) {
        system_ = engine.playerLoop().addSystem(T::kTickPhase, T::kTickName, [this] { tick(); });
    }
    ~MediaTicker() { engine_.playerLoop().removeSystem(system_); }
    MediaTicker(const MediaTicker&) = delete;
    MediaTicker& operator=(const MediaTicker&) = delete;

    static void join(T* t) {
        if (Engine* e = Engine::tryCurrent()) e->extension<MediaTicker>().add(t);
    }
    static void leave(T* t) {
        if (Engine* e = Engine::tryCurrent())
            if (auto* ticker = e->findExtension<MediaTicker>()) ticker->remove(t);
    }
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](T* t) { return t; }));
    }

private:
    void add(T* t) {
        if (std::find(live_.begin(), live_.end(), t) == live_.end()) live_.push_back(t);
    }
    void remove(T* t) {
        auto it = std::find(live_.begin(), live_.end(), t);
        if (it == live_.end()) return;
        if (stepping_) *it = nullptr;
        else live_.erase(it);
    }
    void tick() {
        std::erase(live_, nullptr);
        struct Stepping {
            bool& on;
            ~Stepping() { on = false; }
        } guard{stepping_};
        stepping_ = true;
        const std::size_t n = live_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* t = live_[i]) t->tick(engine_.time());
    }

    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<T*> live_;
    bool stepping_ = false;
};

} // namespace zq
