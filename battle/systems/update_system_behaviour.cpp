/*
 * Forwards the engine's start, update, late update and fixed update calls to the schedulers in
 * systemList, each update call reaching only those of its own mode. The two hooks sit in a
 * singleton apart from the component, so they can be set before it exists. The pre-tick hook runs
 * ahead of the Update schedulers, so their agents see its effects in the same frame.
 */
#include "battle/systems/update_system_behaviour.h"

#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <exception>

namespace zq {

namespace {
struct Hooks : ZqSingleton<Hooks> {
    UpdateSystemBehaviour::StartHook start;
    UpdateSystemBehaviour::PreTickHook preTick;
};

template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        EngineLog::instance().error(std::string("UpdateSystemBehaviour: ") + what + " failed: " + e.what());
    } catch (...) {
        EngineLog::instance().error(std::string("UpdateSystemBehaviour: ") + what + " failed");
    }
}
} // namespace

void UpdateSystemBehaviour::SetStartHook(StartHook hook) { Hooks::Instance().start = std::move(hook); }
void UpdateSystemBehaviour::SetPreTickHook(PreTickHook hook) { Hooks::Instance().preTick = std::move(hook); }

void UpdateSystemBehaviour::start() {
    // An unset hook is skipped, as calling an empty std::function would throw.
    if (const auto& hook = Hooks::Instance().start) guarded("the start hook", hook);
}

void UpdateSystemBehaviour::update() {
    if (const auto& hook = Hooks::Instance().preTick) {
        const float dt = Engine::current().time().unscaledDeltaTime();
        guarded("the frame's battle commands", [&] { hook(dt); });
    }
    tick(UpdateSystem::Mode::Update);
}

void UpdateSystemBehaviour::lateUpdate() { tick(UpdateSystem::Mode::LateUpdate); }
void UpdateSystemBehaviour::fixedUpdate() { tick(UpdateSystem::Mode::FixedUpdate); }

// The size is read again at each step, so a scheduler appended by a tick is still reached in this
// pass if its mode matches.
void UpdateSystemBehaviour::tick(UpdateSystem::Mode mode) {
    // By index: a scheduler may be made or dropped by a tick.
    for (std::size_t i = 0; i < systemList.size(); ++i)
        if (UpdateSystem* s = systemList[i]; s && s->mode() == mode) s->OnSystemUpdate();
}

} // namespace zq
