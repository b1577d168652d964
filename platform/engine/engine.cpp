#include "platform/engine/engine.h"

#include "platform/base/log.h"

#include "platform/engine/application_quit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"
#include "platform/engine/transform.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace zq {

namespace {
// The one live engine.
Engine* g_engine = nullptr;
} // namespace

Engine::Engine(EngineOptions options)
    : realClock_(options.realClock ? std::move(options.realClock) : std::make_shared<SteadyRealClock>()),
      wallClock_(options.wallClock ? std::move(options.wallClock) : std::make_shared<SystemWallClock>()),
      random_(options.seed) {
    if (g_engine) throw std::logic_error("an Engine is already live");
    g_engine = this;
    MainThread::bindCurrent();
    registry_ = std::make_unique<detail::ComponentRegistry>();
    routines_ = std::make_unique<detail::RoutineRunner>();
    destroys_ = std::make_unique<detail::DestroyQueue>();
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    if (auto* quit = findExtension<ApplicationQuit>(); quit && !quit->sent()) quit->send();
    scenes_->destroyAll();
    // As a device does when the application quits; a failed write is in the log already.
    try {
        if (prefs_->dirty()) prefs_->Save();
        prefs_->Flush();
    } catch (const std::exception&) {
    }
    destroys_->clear();
    routines_->clear();
    scenes_.reset();
    while (!extensions_.empty()) extensions_.pop_back();
    MainThread::unbind();
    g_engine = nullptr;
}

Engine& Engine::current() {
    if (!g_engine) throw std::logic_error("no Engine is live");
    return *g_engine;
}

Engine* Engine::tryCurrent() { return g_engine; }

void Engine::setRealClock(std::shared_ptr<RealClock> c) {
    if (c) realClock_ = std::move(c);
}

void Engine::setWallClock(std::shared_ptr<WallClock> c) {
    if (c) wallClock_ = std::move(c);
}

void Engine::runPhase(Phase p) {
    loop_.setPhase(p);
    switch (p) {
    case Phase::FrameBegin:
        // What was posted before the frame began; later posts wait a frame.
        for (std::size_t n = queue_.size(); n > 0; --n)
            detail::guarded(nullptr, "main-thread task", [&] { queue_.drainOne(); });
        break;
    case Phase::Starts:
        registry_->runStarts();
        break;
    case Phase::FixedUpdate: {
        // Fixed time steps towards game time: zero, one or several steps a frame.
        const double fixedDt = time_.fixedDeltaTime();
        if (!(fixedDt > 0)) return;
        const long budget = fixedStepBudget(fixedDt);
        for (long steps = 0; time_.fixedTime() + fixedDt <= time_.time(); ++steps) {
            if (steps == budget) {
                // A frame longer than the maximum frame time (a hitch, or a huge
                // step of the fixed-step driver) must not stall the loop: the
                // game time beyond the budget is skipped, as the real-time
                // driver skips real time beyond the maximum frame time.
                time_.skipFixedTo(time_.time());
                break;
            }
            time_.advanceFixed();
            registry_->run(detail::ComponentRegistry::FixedUpdateList);
            loop_.runSystems(p);
        }
        return;
    }
    case Phase::Update:
        registry_->run(detail::ComponentRegistry::UpdateList);
        break;
    case Phase::LateUpdate:
        registry_->run(detail::ComponentRegistry::LateUpdateList);
        break;
    case Phase::Routines:
        routines_->runRoutinePhase();
        break;
    case Phase::EndOfFrame:
        routines_->runEndOfFramePhase();
        break;
    case Phase::Destroys:
        destroys_->run();
        break;
    case Phase::Sequences:
    case Phase::Tweens:
    case Phase::Render:
    case Phase::Gui:
        break;
    }
    loop_.runSystems(p);
}

long Engine::fixedStepBudget(double fixedDt) const {
    // Enough steps to cover the maximum frame time of game time (more at a
    // time scale above 1), never more than a hard cap for tiny fixed steps.
    constexpr double kHardCap = 10000;
    const double scale = time_.timeScale() > 1 ? time_.timeScale() : 1.0;
    const double cover = maxDelta_ > 0 ? maxDelta_ * scale : kHardCap * fixedDt;
    const double steps = std::ceil(cover / fixedDt);
    return static_cast<long>(steps < kHardCap ? steps : kHardCap);
}

void Engine::step(double unscaledDt) {
    if (!std::isfinite(unscaledDt) || unscaledDt < 0)
        throw std::invalid_argument("Engine::step: the frame time must be finite and not negative");
    loop_.setInFrame(true);
    time_.beginFrame(unscaledDt);
    for (int i = 0; i < kPhaseCount; ++i) runPhase(static_cast<Phase>(i));
    loop_.setPhase(Phase::FrameBegin);
    loop_.setInFrame(false);
}

std::int64_t Engine::run(const RunLimits& limits) {
    stopRequested_ = false;
    const double start = realtimeSinceStartup();
    double last = start;
    std::int64_t frames = 0;
    for (;;) {
        if (limits.frames >= 0 && frames >= limits.frames) break;
        const double frameStart = realtimeSinceStartup();
        double dt = frameStart - last;
        if (dt < 0) dt = 0;
        if (maxDelta_ > 0 && dt > maxDelta_) dt = maxDelta_;
        last = frameStart;
        step(dt);
        ++frames;
        if (stopRequested_) break;
        if (limits.stopWhen && limits.stopWhen()) break;
        if (limits.seconds >= 0 && realtimeSinceStartup() - start >= limits.seconds) break;
        if (application_.targetFrameRate > 0) {
            const double interval = 1.0 / application_.targetFrameRate;
            const double left = frameStart + interval - realtimeSinceStartup();
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    return frames;
}

namespace {

// Calls one application callback on every enabled component of an active
// object over the loaded and the kept scenes, each call guarded.
template <class F>
void sendToComponents(SceneManager& scenes, HookMask hook, const char* what, F&& call) {
    std::vector<std::shared_ptr<GameObject>> objs;
    auto loaded = scenes.loadedScenes();
    loaded.push_back(&scenes.dontDestroyOnLoadScene());
    for (Scene* s : loaded)
        for (GameObject* root : s->rootGameObjects()) detail::Lifecycle::collect(*root, true, objs);
    for (auto& o : objs) {
        if (!o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->componentAt(i);
            if (!(c.hooks() & hook) || !c.isActiveAndEnabled()) continue;
            auto keep = c.shared_from_this();
            detail::guarded(&c, what, [&] { call(c); });
            if (i >= o->componentCount()) break;
        }
    }
}

} // namespace

void Engine::sendApplicationFocus(bool focus) {
    application_.isFocused = focus;
    sendToComponents(*scenes_, kHookOnApplicationFocus, "onApplicationFocus",
                     [focus](Component& c) { c.onApplicationFocus(focus); });
}

void Engine::sendApplicationPause(bool paused) {
    application_.isPaused = paused;
    sendToComponents(*scenes_, kHookOnApplicationPause, "onApplicationPause",
                     [paused](Component& c) { c.onApplicationPause(paused); });
}

} // namespace zq
