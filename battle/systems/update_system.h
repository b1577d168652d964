#pragma once
#include "battle/objects/render_app_interface.h"
#include "platform/base/clock.h"
#include "platform/engine/ref.h"
#include "resources/pools/class_pool.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zq {

class UpdateSystemBehaviour;

// An update scheduler: the agents it ticks in one engine phase, and a queue
// of additions, removals and resets applied at the start of its next tick,
// so that agents can come and go from inside a tick. All schedulers share
// one component, on the object "UpdateSystemBehaviour", which ticks them.
// Each agent's tick is guarded: a failing one is logged and the next ticks.
// Main thread only.
class UpdateSystem {
public:
    enum class Mode { None = 0, Update = 1, LateUpdate = 2, FixedUpdate = 3 };

    // A pending change, pooled.
    struct Modify {
        enum class Operation { Add = 0, Remove = 1, Reset = 2 };
        Operation operation = Operation::Add;
        // Real time since start-up when the change was recorded or last re-recorded.
        double modifyTime = 0;
    };

    // Throws std::runtime_error "update system only works in runtime"
    // without a live engine. The real time comes from the engine's clock, or
    // from clock when one is given.
    explicit UpdateSystem(Mode m, std::shared_ptr<const RealClock> clock = nullptr);
    // Leaves the shared component's list.
    ~UpdateSystem();
    UpdateSystem(const UpdateSystem&) = delete;
    UpdateSystem& operator=(const UpdateSystem&) = delete;

    Mode mode() const { return _mode; }
    void AddAgent(IUpdateAgent* agent);
    void RemoveAgent(IUpdateAgent* agent);
    void ResetAgent(IUpdateAgent* agent);
    // Applies the pending changes, then ticks the agents in the order they
    // were added. Called by the shared component.
    void OnSystemUpdate();
    // A record from the pool (or a new one), set to op with the current time.
    std::shared_ptr<Modify> TryGetModify(Modify::Operation op);

    // Takes the agent off at once (pending change and tick): an agent that
    // goes away first leaves no pointer behind. See UpdateAgentLink.
    void Forget(IUpdateAgent* agent);
    // Lives as long as the scheduler.
    std::weak_ptr<const bool> Lifetime() const { return alive_; }

    // What tests and tools read.
    std::vector<IUpdateAgent*> Agents() const;
    std::size_t PendingCount() const { return _pending.size(); }
    int PooledModifies() const { return _modifyPool.IdleCount(); }
    UpdateSystemBehaviour* Behaviour() const;

protected:
    // Puts one agent's queue entry and ticking state as given, the states
    // the queue tables repair included (for tests of those repairs).
    void setQueueState(IUpdateAgent* agent, std::optional<Modify::Operation> pending, bool updating);

private:
    double now() const;
    std::vector<std::pair<IUpdateAgent*, double>>::iterator findUpdating(IUpdateAgent* a);
    std::vector<std::pair<IUpdateAgent*, std::shared_ptr<Modify>>>::iterator findPending(IUpdateAgent* a);
    void queue(IUpdateAgent* a, Modify::Operation op);
    void rerecord(Modify& m, Modify::Operation op);
    void drop(std::vector<std::pair<IUpdateAgent*, std::shared_ptr<Modify>>>::iterator it);

    Mode _mode;
    std::shared_ptr<const RealClock> clock_;
    Ref<UpdateSystemBehaviour> _behaviour;
    // Insertion order is tick order; both stay small (a few agents).
    std::vector<std::pair<IUpdateAgent*, double>> _updating;
    std::vector<std::pair<IUpdateAgent*, std::shared_ptr<Modify>>> _pending;
    Utility::ClassPool<Modify> _modifyPool;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool ticking_ = false;
};

// An agent's place in a scheduler for as long as both live: made by joining
// (AddAgent), it takes the agent off when the agent goes first.
class UpdateAgentLink {
public:
    UpdateAgentLink() = default;
    ~UpdateAgentLink();
    UpdateAgentLink(const UpdateAgentLink&) = delete;
    UpdateAgentLink& operator=(const UpdateAgentLink&) = delete;
    // Nothing without a scheduler.
    void join(UpdateSystem* system, IUpdateAgent* agent);

private:
    std::weak_ptr<const bool> alive_;
    UpdateSystem* system_ = nullptr;
    IUpdateAgent* agent_ = nullptr;
};

} // namespace zq
