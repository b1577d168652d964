/*
 * Keeps one ordered list of callbacks per frame phase and runs a phase's list on request.
 * Callbacks may add and remove systems, even themselves, while a list is being run. For that,
 * running_ counts the runs in progress; a removal meanwhile only marks the entry, and the
 * outermost run erases marked entries when it ends.
 */
#include "platform/engine/player_loop.h"

#include "platform/base/log.h"

#include <exception>

namespace zq {

const char* phaseName(Phase p) {
    switch (p) {
    case Phase::FrameBegin:
        return "FrameBegin";
    case Phase::Starts:
        return "Starts";
    case Phase::FixedUpdate:
        return "FixedUpdate";
    case Phase::Update:
        return "Update";
    case Phase::Sequences:
        return "Sequences";
    case Phase::Tweens:
        return "Tweens";
    case Phase::LateUpdate:
        return "LateUpdate";
    case Phase::Routines:
        return "Routines";
    case Phase::Render:
        return "Render";
    case Phase::Gui:
        return "Gui";
    case Phase::EndOfFrame:
        return "EndOfFrame";
    case Phase::Destroys:
        return "Destroys";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

PlayerLoop::SystemId PlayerLoop::addSystem(Phase phase, std::string name, std::function<void()> fn) {
    auto s = std::make_shared<System>();
    // Ids only grow and start at 1, so an id is not given out again after its system is removed.
    s->id = nextId_++;
    s->phase = phase;
    s->name = std::move(name);
    s->fn = std::move(fn);
    systems_[static_cast<int>(phase)].push_back(s);
    return s->id;
}

bool PlayerLoop::removeSystem(SystemId id) {
    for (auto& list : systems_)
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->id == id && !(*it)->removed) {
                (*it)->removed = true;
                // Erasing during a run would shift the entries under the index in runSystems(),
                // and the next system would be skipped.
                if (!running_) list.erase(it);
                return true;
            }
    return false;
}

std::vector<std::string> PlayerLoop::systemNames(Phase phase) const {
    std::vector<std::string> out;
    for (auto& s : systems_[static_cast<int>(phase)])
        if (!s->removed) out.push_back(s->name);
    return out;
}

void PlayerLoop::runSystems(Phase phase) {
    auto& list = systems_[static_cast<int>(phase)];
    // The count is fixed up front: a system added to this phase by one of its callbacks first runs
    // the next time the phase does.
    const std::size_t n = list.size();
    ++running_;
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference: a callback that adds a system may make the
        // vector reallocate.
        auto s = list[i];
        if (s->removed || !s->fn) continue;
        try {
            s->fn();
        } catch (const std::exception& e) {
            EngineLog::instance().error("Exception in system \"" + s->name + "\" (" + phaseName(phase) +
                                        "): " + e.what());
        } catch (...) {
            EngineLog::instance().error("Exception in system \"" + s->name + "\" (" + phaseName(phase) +
                                        "): unknown exception");
        }
    }
    // Runs can nest, and an outer one may still be indexing any list, so only the last to finish
    // erases.
    if (--running_ == 0)
        for (auto& l : systems_)
            std::erase_if(l, [](const std::shared_ptr<System>& s) { return s->removed; });
}

} // namespace zq
