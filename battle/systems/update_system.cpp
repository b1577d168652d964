/*
 * Ticks registered agents once per call, giving each the frame's step and the real time since it
 * was added or last reset. AddAgent, RemoveAgent and ResetAgent do not touch the ticking list;
 * they leave one pending record per agent, and a later request edits or cancels that record.
 * OnSystemUpdate applies the pending records first and then ticks, so changes made during a tick
 * wait for the next. Schedulers share one engine component, which holds raw pointers to them, and
 * agents are raw pointers too, so the destructor, Forget and UpdateAgentLink exist to take these
 * back in time.
 */
#include "battle/systems/update_system.h"

#include "battle/systems/update_system_behaviour.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zq {

using Operation = UpdateSystem::Modify::Operation;

UpdateSystem::UpdateSystem(Mode m, std::shared_ptr<const RealClock> clock)
    : _mode(m), clock_(std::move(clock)), _modifyPool([this] {
          // The factory reads clock_ through now(), so clock_ has to be declared before
          // _modifyPool in the class: members are initialised in that order, whatever this list
          // says.
          auto r = std::make_shared<Modify>();
          r->operation = Operation::Add;
          r->modifyTime = now();
          return r;
      }) {
    _pending.reserve(Utility::ClassPool<Modify>::DEFAULT_CAPCITY);
    Engine* engine = Engine::tryCurrent();
    // Throwing before the registration below matters: the destructor does not run for a half-built
    // object, so a pointer already in systemList would stay there.
    if (!engine) throw std::runtime_error("update system only works in runtime");
    UpdateSystemBehaviour* behaviour = nullptr;
    // The object is found by name, so later schedulers join the first one's component. Only a
    // newly made object needs moving to the scene that outlives scene loads.
    if (GameObject* go = GameObject::find(UpdateSystemBehaviour::kObjectName)) {
        behaviour = go->getComponent<UpdateSystemBehaviour>();
        if (!behaviour) behaviour = &go->addComponent<UpdateSystemBehaviour>();
    } else {
        GameObject& made = GameObject::create(UpdateSystemBehaviour::kObjectName);
        behaviour = &made.addComponent<UpdateSystemBehaviour>();
        engine->scenes().dontDestroyOnLoad(made);
    }
    _behaviour = Ref<UpdateSystemBehaviour>(behaviour);
    behaviour->systemList.push_back(this);
}

UpdateSystem::~UpdateSystem() {
    // The component may have been destroyed first, in which case there is no list left to leave.
    if (UpdateSystemBehaviour* b = _behaviour.get()) std::erase(b->systemList, this);
}

UpdateSystemBehaviour* UpdateSystem::Behaviour() const { return _behaviour.get(); }

double UpdateSystem::now() const {
    if (clock_) return clock_->secondsSinceStart();
    Engine* e = Engine::tryCurrent();
    return e ? e->realtimeSinceStartup() : 0.0;
}

auto UpdateSystem::findUpdating(IUpdateAgent* a) -> std::vector<std::pair<IUpdateAgent*, double>>::iterator {
    return std::find_if(_updating.begin(), _updating.end(), [a](const auto& p) { return p.first == a; });
}

// An agent has at most one record here, because the callers queue one only when this search finds
// none.
auto UpdateSystem::findPending(IUpdateAgent* a)
    -> std::vector<std::pair<IUpdateAgent*, std::shared_ptr<Modify>>>::iterator {
    return std::find_if(_pending.begin(), _pending.end(), [a](const auto& p) { return p.first == a; });
}

std::shared_ptr<UpdateSystem::Modify> UpdateSystem::TryGetModify(Modify::Operation op) {
    std::shared_ptr<Modify> m = _modifyPool.Get();
    if (!m) m = std::make_shared<Modify>();
    // Records are reused, so both fields are overwritten on every hand-out.
    m->operation = op;
    m->modifyTime = now();
    return m;
}

void UpdateSystem::queue(IUpdateAgent* a, Modify::Operation op) {
    _pending.emplace_back(a, TryGetModify(op));
}

// Editing in place keeps the agent's position in the queue, and with it the order of ticking.
void UpdateSystem::rerecord(Modify& m, Modify::Operation op) {
    m.operation = op;
    m.modifyTime = now();
}

void UpdateSystem::drop(std::vector<std::pair<IUpdateAgent*, std::shared_ptr<Modify>>>::iterator it) {
    // The record goes back to the pool before the erase destroys its slot. The iterator is invalid
    // afterwards.
    _modifyPool.Release(std::move(it->second));
    _pending.erase(it);
}

void UpdateSystem::AddAgent(IUpdateAgent* agent) {
    if (!agent) return;
    const bool updating = findUpdating(agent) != _updating.end();
    auto p = findPending(agent);
    if (p == _pending.end()) {
        if (!updating) queue(agent, Operation::Add);
        return;
    }
    switch (p->second->operation) {
    case Operation::Add:
        return; // the first Add keeps its time
    case Operation::Remove:
        // Cancelling the removal leaves the agent in the ticking list with its old time origin:
        // added at 0, then removed and added again at 1, it still reports 2 at time 2.
        drop(p);
        return;
    case Operation::Reset:
        if (updating) return;
        EngineLog::instance().warning("pending reset opeartion without updating agent");
        rerecord(*p->second, Operation::Add);
        return;
    }
}

void UpdateSystem::RemoveAgent(IUpdateAgent* agent) {
    if (!agent) return;
    const bool updating = findUpdating(agent) != _updating.end();
    auto p = findPending(agent);
    if (p == _pending.end()) {
        if (updating) queue(agent, Operation::Remove);
        return;
    }
    switch (p->second->operation) {
    case Operation::Add:
        // The addition was never applied, so cancelling it is enough and the agent gets no tick.
        drop(p);
        return;
    case Operation::Remove:
        return;
    case Operation::Reset:
        if (updating) {
            rerecord(*p->second, Operation::Remove);
            return;
        }
        EngineLog::instance().warning("pending reset opeartion without updating agent");
        drop(p);
        return;
    }
}

void UpdateSystem::ResetAgent(IUpdateAgent* agent) {
    if (!agent) return;
    const bool updating = findUpdating(agent) != _updating.end();
    auto p = findPending(agent);
    if (p == _pending.end()) {
        if (updating) queue(agent, Operation::Reset);
        return;
    }
    switch (p->second->operation) {
    case Operation::Add:
        if (updating) {
            EngineLog::instance().warning("pending add opeartion with updating agent already");
            rerecord(*p->second, Operation::Reset);
        } else {
            // Only the time origin moves: added at 0, reset at 3 and ticked at 4, the agent
            // reports 1.
            rerecord(*p->second, Operation::Add);
        }
        return;
    case Operation::Remove:
        return; // the removal wins
    case Operation::Reset:
        rerecord(*p->second, Operation::Reset);
        return;
    }
}

// Takes effect at once, unlike RemoveAgent, so the agent may be destroyed right after. The pending
// record has to go as well, or the next tick would put the pointer back into the list.
void UpdateSystem::Forget(IUpdateAgent* agent) {
    if (auto p = findPending(agent); p != _pending.end()) drop(p);
    auto u = findUpdating(agent);
    if (u == _updating.end()) return;
    // Mid-tick the list is not changed under the visit: the slot is emptied.
    if (ticking_) u->first = nullptr;
    else _updating.erase(u);
}

void UpdateSystem::OnSystemUpdate() {
    if (!_pending.empty()) {
        for (auto& [agent, m] : _pending) {
            auto u = findUpdating(agent);
            switch (m->operation) {
            case Operation::Add:
                if (u == _updating.end()) _updating.emplace_back(agent, m->modifyTime);
                else u->second = m->modifyTime;
                break;
            case Operation::Remove:
                if (u != _updating.end()) _updating.erase(u);
                break;
            case Operation::Reset:
                if (u != _updating.end()) u->second = m->modifyTime;
                break;
            }
            // This leaves an empty pointer in each pending slot until the clear below.
            _modifyPool.Release(std::move(m));
        }
        _pending.clear();
    }
    if (_updating.empty()) return;
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    const float dt =
        _mode == Mode::FixedUpdate ? engine->time().fixedDeltaTime() : engine->time().deltaTime();
    // Read once, so that all agents of a tick are measured against the same moment.
    const double t = now();
    ticking_ = true;
    for (std::size_t i = 0; i < _updating.size(); ++i) {
        IUpdateAgent* agent = _updating[i].first;
        // An agent ticked earlier in this loop may have caused this one to be forgotten.
        if (!agent) continue;
        try {
            // The subtraction is done in double and only the small difference is narrowed, which
            // keeps precision when the clock has run for long.
            agent->OnUpdate(dt, static_cast<float>(t - _updating[i].second));
        } catch (const std::exception& e) {
            EngineLog::instance().error(std::string("UpdateSystem: an agent's tick failed: ") + e.what());
        } catch (...) {
            EngineLog::instance().error("UpdateSystem: an agent's tick failed");
        }
    }
    ticking_ = false;
    // Slots emptied during the loop are removed only now, when no index depends on their
    // positions.
    std::erase_if(_updating, [](const auto& p) { return p.first == nullptr; });
}

void UpdateSystem::setQueueState(IUpdateAgent* agent, std::optional<Modify::Operation> pending,
                                 bool updating) {
    // Clearing first keeps the agent from appearing twice in either list.
    Forget(agent);
    if (updating) _updating.emplace_back(agent, now());
    if (pending) queue(agent, *pending);
}

std::vector<IUpdateAgent*> UpdateSystem::Agents() const {
    std::vector<IUpdateAgent*> out;
    for (const auto& [a, origin] : _updating)
        if (a) out.push_back(a);
    return out;
}

UpdateAgentLink::~UpdateAgentLink() {
    // The weak handle is tested first, because system_ is a plain pointer and may refer to a
    // scheduler already destroyed.
    if (system_ && !alive_.expired()) system_->Forget(agent_);
}

void UpdateAgentLink::join(UpdateSystem* system, IUpdateAgent* agent) {
    if (!system || !agent) return;
    // The old scheduler is left before the new one is joined. Joining the same one again therefore
    // restarts the agent's time and moves it to the end of the order.
    if (system_ && !alive_.expired()) system_->Forget(agent_);
    system_ = system;
    agent_ = agent;
    alive_ = system->Lifetime();
    system->AddAgent(agent);
}

} // namespace zq
