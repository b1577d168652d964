// Immediate sends against a lookup-and-loop over the same handlers (the ratio
// of the two, measured side by side, is the figure that matters), and one
// timer pass over many events.
#include "core/events/zq_event_mgr.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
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

// A send against its baseline, paired in one loop: the handlers of the id
// found in a hash map and called in a loop, as a bus without any of the
// bus's guarantees would do it.
void BM_SendOverLookupAndLoop(benchmark::State& state) {
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    const auto hs = makeHandlers(static_cast<int>(state.range(0)), sink);
    for (const auto& h : hs) bus.Register(kId, h);
    std::unordered_map<int, std::vector<EventIntHandler>> plain;
    for (int id = kId - 50; id < kId + 50; ++id) plain[id]; // a map with other ids, as the bus has
    plain[kId] = hs;
    // The id is opaque to the compiler on both sides, so neither lookup can
    // be hoisted out of the loop.
    zq::bench::runPaired(
        state, 1000,
        [&] {
            int id = kId;
            benchmark::DoNotOptimize(id);
            bus.SendEvent(id, 1);
        },
        [&] {
            int id = kId;
            benchmark::DoNotOptimize(id);
            const auto it = plain.find(id);
            if (it == plain.end()) return;
            for (const auto& h : it->second) h(1);
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 1000 * state.range(0) * 2);
    ZqEventMgr::ResetInstance();
}
BENCHMARK(BM_SendOverLookupAndLoop)->Arg(1)->Arg(10)->Arg(100);

// A send to an id that also has float and Lua-kind handlers registered, as
// most ids that the scripts listen to do.
void BM_SendEventAllKinds(benchmark::State& state) {
    ZqEventMgr::ResetInstance();
    auto& bus = ZqEventMgr::Instance();
    std::int64_t sink = 0;
    for (auto& h : makeHandlers(static_cast<int>(state.range(0)), sink)) bus.Register(kId, h);
    bus.Register(kId,
                 zq::EventFloatHandler::from([&sink](float v) { sink += static_cast<std::int64_t>(v); }));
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

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
