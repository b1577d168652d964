#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Spinner : zq::Component {
    float angle = 0;
    void update() override { angle += 1.0f; }
};
struct Idle : zq::Component {};
struct Host : zq::Component {};

zq::EngineOptions manualClock() {
    return zq::EngineOptions{std::make_shared<zq::ManualRealClock>(), nullptr, 1};
}

// One frame with n components that each have an update; the printout at
// the end gives the frame at 100,000 over the frame at 10,000 (goal: 12 or
// less, ten times the components).
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) zq::GameObject::create("o").addComponent<Spinner>();
    engine.step(0.016); // the start pass
    for (auto _ : state) engine.step(0.016);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingComponents)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// The same number of components without update: they should cost next to nothing.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) zq::GameObject::create("o").addComponent<Idle>();
    engine.step(0.016);
    for (auto _ : state) engine.step(0.016);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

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

// Tearing down: unloading a scene of N root objects, each with a component,
// and shutting down an engine holding them. Per-object time should stay flat
// from 10,000 to 1,000,000 objects; the printout at the end gives the ratio.
void fill(int n) {
    for (int i = 0; i < n; ++i) zq::GameObject::create("o").addComponent<Idle>();
}

// A real teardown comes long after the objects were made, with their memory
// out of the cache; straight after making 10,000 of them it would all still
// be cached, which 100,000 never are, and the growth would measure the cache
// size rather than the teardown. Writing a buffer twice the last-level cache
// before each timed teardown starts every size cold.
void evictCaches() {
    static std::vector<char> buffer(64 << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

void BM_UnloadScene(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    engine.scenes().registerScene("big", [n](zq::Scene&) { fill(n); });
    engine.scenes().registerScene("empty", [](zq::Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().loadScene("big");
        evictCaches();
        state.ResumeTiming();
        engine.scenes().loadScene("empty");
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadScene)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_EngineShutdown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<zq::Engine>(manualClock());
        fill(n);
        evictCaches();
        state.ResumeTiming();
        engine.reset();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineShutdown)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Destroying N root objects one by one through the destroy queue (as a
// script's loop over them does), carried out in one frame.
void BM_DestroyQueuedRoots(benchmark::State& state) {
    zq::Engine engine(manualClock());
    const int n = static_cast<int>(state.range(0));
    std::vector<zq::GameObject*> roots;
    for (auto _ : state) {
        state.PauseTiming();
        roots.clear();
        for (int i = 0; i < n; ++i) {
            auto& g = zq::GameObject::create("o");
            g.addComponent<Idle>();
            roots.push_back(&g);
        }
        evictCaches();
        state.ResumeTiming();
        for (auto* g : roots) zq::destroy(*g);
        engine.step(0.016);
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyQueuedRoots)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Prints the table, then each benchmark's time at 100,000 and 1,000,000
// objects over its time at 10,000 (linear: 10 and 100), and the frame's
// against its goal. The times are CPU times: each runs on one thread, and
// on a busy machine its wall time also counts the time it waited for a core.
class TeardownReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The runs themselves, or with aggregates only, their medians.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const long n = std::stol(r.run_name.args);
            if (r.run_type == Run::RT_Iteration)
                times_[r.run_name.function_name][n].push_back(r.GetAdjustedCPUTime());
            else if (r.aggregate_name == "median")
                medians_[r.run_name.function_name][n].push_back(r.GetAdjustedCPUTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTime over the time at 10,000 objects (linear: 10x, 100x):\n");
        for (auto& [name, byN] : medians_) times_.try_emplace(name, byN);
        for (auto& [name, byN] : times_) {
            const auto base = byN.find(10000);
            if (base == byN.end()) continue;
            const double t0 = median(base->second);
            std::printf("  %-20s", name.c_str());
            for (auto& [n, ts] : byN) std::printf("  %ld: %.1fx", n, median(ts) / t0);
            std::printf("\n");
        }
        if (auto f = times_.find("BM_FrameWithUpdatingComponents"); f != times_.end())
            if (f->second.count(10000) && f->second.count(100000)) {
                const double r = median(f->second.at(100000)) / median(f->second.at(10000));
                std::printf("\nFrame of updating components, 100,000 over 10,000: %.2fx (goal <= 12x %s)\n", r,
                            r <= 12 ? "met" : "missed");
            }
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::map<long, std::vector<double>>> times_;
    std::map<std::string, std::map<long, std::vector<double>>> medians_;
};

} // namespace

int main(int argc, char** argv) {
    TeardownReporter reporter;
    return zq::bench::runWithDefaults(argc, argv, reporter);
}
