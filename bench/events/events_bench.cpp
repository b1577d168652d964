// Immediate sends against a plain loop over the same handlers (the ratio of
// the two is the figure that matters), and one timer pass over many events.
#include "core/events/zq_event_mgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using zq::EventIntHandler;
using zq::ZqEventMgr;

constexpr int kId = 3001;

std::vector<EventIntHandler> makeHandlers(int n, std::int64_t& sink) {
    std::vector<EventIntHandler> hs;
    for (int i = 0; i < n; ++i) hs.push_back(EventIntHandler::from([&sink](std::int32_t v) { sink += v; }));
    return hs;
}

void BM_SendEvent(benchmark::State& state) {
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    for (auto& h : makeHandlers(static_cast<int>(state.range(0)), sink)) bus.Register(kId, h);
    for (auto _ : state) bus.SendEvent(kId, 1);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_SendEvent)->Arg(1)->Arg(10)->Arg(100);

void BM_PlainLoop(benchmark::State& state) {
    std::int64_t sink = 0;
    const auto hs = makeHandlers(static_cast<int>(state.range(0)), sink);
    for (auto _ : state) {
        for (const auto& h : hs) h(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100);

// Both in one run, so the figure that matters is printed as it is: the
// "ratio" counter is the time of a send over the time of a plain loop calling
// the same handlers.
void BM_SendOverPlainLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 1000;
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    const auto hs = makeHandlers(static_cast<int>(state.range(0)), sink);
    for (const auto& h : hs) bus.Register(kId, h);
    Clock::duration sends{}, loops{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) bus.SendEvent(kId, 1);
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            for (const auto& h : hs) h(1);
            benchmark::ClobberMemory();
        }
        loops += Clock::now() - t1;
        sends += t1 - t0;
    }
    benchmark::DoNotOptimize(sink);
    if (loops.count() > 0)
        state.counters["ratio"] = static_cast<double>(sends.count()) / static_cast<double>(loops.count());
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_SendOverPlainLoop)->Arg(1)->Arg(10)->Arg(100);

// A send to an id that also has float and Lua-kind handlers registered, as
// most ids that the scripts listen to do.
void BM_SendEventAllKinds(benchmark::State& state) {
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    for (auto& h : makeHandlers(static_cast<int>(state.range(0)), sink)) bus.Register(kId, h);
    bus.Register(kId, zq::EventFloatHandler::from([&sink](float v) { sink += static_cast<std::int64_t>(v); }));
    bus.Register(kId, zq::EventLuaHandler::from([&sink](const zq::Value& v) { sink += v.asInteger(); }));
    for (auto _ : state) bus.SendEvent(kId, 1);
    benchmark::DoNotOptimize(sink);
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_SendEventAllKinds)->Arg(1)->Arg(10)->Arg(100);

// One Update over 10,000 running events: counting down only, or all firing.
void BM_TimerPass(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    bus.Register(kId, EventIntHandler::from([&sink](std::int32_t v) { sink += v; }));
    for (int i = 0; i < 10000; ++i) bus.SendTimerEvent(kId, i, firing ? 0.0f : 1e9f, -1);
    for (auto _ : state) bus.Update(0.016f);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetLabel(firing ? "all fire" : "count down");
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_TimerPass)->Arg(0)->Arg(1);

// Posting and finishing: the pooled records are reused, nothing is allocated
// per event but its list node.
void BM_PostAndFire(benchmark::State& state) {
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    bus.Register(kId, EventIntHandler::from([&sink](std::int32_t v) { sink += v; }));
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) bus.SendTimerEvent(kId, i, 0.0f, 1);
        bus.Update(0.016f);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 100);
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_PostAndFire);

} // namespace
