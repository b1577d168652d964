#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Spinner : zq::Component {
    float angle = 0;
    void update() override { angle += 1.0f; }
};
struct Idle : zq::Component {};
struct Host : zq::Component {};

zq::EngineOptions manualClock() { return zq::EngineOptions{std::make_shared<zq::ManualRealClock>(), nullptr, 1}; }

// One frame with 10,000 components that each have an update.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) zq::GameObject::create("o").addComponent<Spinner>();
    engine.step(0.016); // the start pass
    for (auto _ : state) engine.step(0.016);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);

// The same number of components without update: they should cost next to nothing.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) zq::GameObject::create("o").addComponent<Idle>();
    engine.step(0.016);
    for (auto _ : state) engine.step(0.016);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000);

zq::Routine waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await zq::nextFrame();
}

// Starting 10,000 routines (each runs to its first wait).
void BM_StartRoutines(benchmark::State& state) {
    zq::Engine engine(manualClock());
    auto& host = zq::GameObject::create("host").addComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) host.startRoutine(waitFrames(1));
        state.PauseTiming();
        host.stopAllRoutines();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartRoutines)->Arg(10000);

// One frame that resumes 10,000 waiting routines.
void BM_ResumeRoutines(benchmark::State& state) {
    zq::Engine engine(manualClock());
    auto& host = zq::GameObject::create("host").addComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host.startRoutine(waitFrames(1 << 30));
    for (auto _ : state) engine.step(0.016);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

} // namespace
