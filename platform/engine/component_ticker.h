#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/player_loop.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace zq {

// The live components of one kind in one engine, stepped (T::tick with the
// game time) by a single player-loop system (T::kTickPhase, named
// T::kTickName) so that a kind with no live component costs nothing a frame.
// Components join in onEnable and leave in onDisable (or when destroyed); one
// leaving while the kind is being stepped is skipped, one joining is stepped
// from the next frame on.
template <class T>
class ComponentTicker {
public:
    explicit ComponentTicker(Engine& engine) : engine_(engine) {
        system_ = engine.playerLoop().addSystem(T::kTickPhase, T::kTickName, [this] { tick(); });
    }
    ~ComponentTicker() { engine_.playerLoop().removeSystem(system_); }
    ComponentTicker(const ComponentTicker&) = delete;
    ComponentTicker& operator=(const ComponentTicker&) = delete;

    static void join(T* t) {
        if (Engine* e = Engine::tryCurrent()) e->extension<ComponentTicker>().add(t);
    }
    static void leave(T* t) {
        if (Engine* e = Engine::tryCurrent())
            if (auto* ticker = e->findExtension<ComponentTicker>()) ticker->remove(t);
    }
    std::size_t size() const { return slots_.size(); }

private:
    // Joining and leaving cost the same with many live components: each
    // knows its slot, and a slot left empty is reused or compacted later.
    void add(T* t) {
        if (slots_.count(t)) return;
        slots_[t] = live_.size();
        live_.push_back(t);
    }
    void remove(T* t) {
        auto it = slots_.find(t);
        if (it == slots_.end()) return;
        live_[it->second] = nullptr;
        slots_.erase(it);
        ++holes_;
        if (!stepping_ && holes_ > live_.size() / 2) compact();
    }
    void compact() {
        std::erase(live_, nullptr);
        holes_ = 0;
        for (std::size_t i = 0; i < live_.size(); ++i) slots_[live_[i]] = i;
    }
    void tick() {
        if (holes_) compact();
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
    std::unordered_map<T*, std::size_t> slots_;
    std::size_t holes_ = 0;
    bool stepping_ = false;
};

} // namespace zq
