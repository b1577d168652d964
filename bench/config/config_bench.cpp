// Loading the fifteen demo tables, and lookups by id through the loader's
// index against a plain binary search over the same FlatBuffers row vector
// (the "ratio" counter: loader time over plain search time, one run).
#include "config/hero_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include <chrono>
#include <random>

namespace zq {
namespace {

void BM_LoadFifteenDemoTables(benchmark::State& state) {
    Engine engine;
    engine.application().streamingAssetsPath = ZQ_PACKAGE_DIR;
    engine.application().persistentDataPath = "/nonexistent-zq-bench";
    for (auto _ : state) {
        ZqCfgMgr::Destroy();
        ZqCfgMgr::Init();
    }
    state.counters["tables"] = 0;
    for (const auto& f : ZqCfgMgr::ConfigFiles())
        state.counters["tables"] += ZqCfgMgr::GetConfig(f.type) ? 1 : 0;
    ZqCfgMgr::Destroy();
}
BENCHMARK(BM_LoadFifteenDemoTables)->Unit(benchmark::kMicrosecond);

// A hero table of n rows with ids 1, 3, 5, ...
std::vector<std::uint8_t> heroTable(int n) {
    flatbuffers::FlatBufferBuilder b;
    std::vector<flatbuffers::Offset<fbs::HeroCfg>> rows;
    for (int k = 0; k < n; ++k) {
        fbs::HeroCfgBuilder h(b);
        h.add_Id(2 * k + 1);
        h.add_Model(static_cast<short>(k));
        rows.push_back(h.Finish());
    }
    b.Finish(fbs::CreateHeroCfgList(b, b.CreateVector(rows)));
    return {b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()};
}

const fbs::HeroCfg* plainSearch(const flatbuffers::Vector<flatbuffers::Offset<fbs::HeroCfg>>& rows, int id) {
    std::uint32_t lo = 0, hi = rows.size();
    while (lo < hi) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        int key = rows.Get(mid)->Id();
        if (key < id) lo = mid + 1;
        else if (key > id) hi = mid;
        else return rows.Get(mid);
    }
    return nullptr;
}

void BM_MillionLookupsOverPlainSearch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kLookups = 1'000'000;
    const int n = static_cast<int>(state.range(0));
    auto bytes = heroTable(n);
    ZqCfgMgr::Destroy();
    ZqCfgMgr::InitConfigFile(typeid(HeroCfg), bytes);
    const auto* rows = flatbuffers::GetRoot<fbs::HeroCfgList>(bytes.data())->Cfg();
    std::mt19937 rng(1);
    std::vector<int> ids(kLookups);
    for (int& id : ids) id = static_cast<int>(rng() % static_cast<unsigned>(2 * n)) + 1; // half miss
    Clock::duration loader{}, plain{};
    std::int64_t sink = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int id : ids)
            if (auto r = ZqCfgMgr::GetConfigById(typeid(HeroCfg), id)) sink += r->Id();
        const auto t1 = Clock::now();
        for (int id : ids)
            if (auto r = plainSearch(*rows, id)) sink += r->Id();
        plain += Clock::now() - t1;
        loader += t1 - t0;
    }
    benchmark::DoNotOptimize(sink);
    if (plain.count() > 0)
        state.counters["ratio"] = static_cast<double>(loader.count()) / static_cast<double>(plain.count());
    state.counters["loader_ns"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(loader).count()) /
        (static_cast<double>(state.iterations()) * kLookups);
    state.counters["plain_ns"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(plain).count()) /
        (static_cast<double>(state.iterations()) * kLookups);
    ZqCfgMgr::Destroy();
}
BENCHMARK(BM_MillionLookupsOverPlainSearch)->Arg(15)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zq
