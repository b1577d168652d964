// Loading the fifteen demo tables, and lookups by id through the loader's
// index against a plain binary search over the same FlatBuffers row vector.
#include "bench/common/paired.h"
#include "config/hero_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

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

// Lookups by id, half of them misses, beside a plain binary search over the
// same FlatBuffers row vector; both sides alternate in one loop
// (bench/common/paired.h). The figure: the reference lookup C++ callers use
// (FindConfigById<T>, goal 1.2 or less at every size); the shared-record
// lookup by type_index, which the scripts reach, is shown beside it.
constexpr int kLookups = 100'000;

struct LookupFixture {
    std::vector<std::uint8_t> bytes;
    const flatbuffers::Vector<flatbuffers::Offset<fbs::HeroCfg>>* rows = nullptr;
    std::vector<int> ids;
    explicit LookupFixture(int n) : bytes(heroTable(n)), ids(kLookups) {
        ZqCfgMgr::Destroy();
        ZqCfgMgr::InitConfigFile(typeid(HeroCfg), bytes);
        rows = flatbuffers::GetRoot<fbs::HeroCfgList>(bytes.data())->Cfg();
        std::mt19937 rng(1);
        for (int& id : ids) id = static_cast<int>(rng() % static_cast<unsigned>(2 * n)) + 1;
    }
    ~LookupFixture() { ZqCfgMgr::Destroy(); }
};

template <class Lookup>
void pairWithPlainSearch(benchmark::State& state, Lookup&& lookup) {
    LookupFixture f(static_cast<int>(state.range(0)));
    std::int64_t sink = 0;
    bench::runPaired(
        state, 1,
        [&] {
            for (int id : f.ids) sink += lookup(id);
        },
        [&] {
            for (int id : f.ids)
                if (auto r = plainSearch(*f.rows, id)) sink += r->Id();
        });
    benchmark::DoNotOptimize(sink);
    state.counters["ns"] = state.counters["ns"] / kLookups;
    state.counters["base_ns"] = state.counters["base_ns"] / kLookups;
}

void BM_FindConfigByIdOverPlainSearch(benchmark::State& state) {
    bench::goalAtMost(state, 1.2);
    pairWithPlainSearch(state, [](int id) -> std::int64_t {
        const HeroCfg* r = ZqCfgMgr::FindConfigById<HeroCfg>(id);
        return r ? r->Id() : 0;
    });
}
BENCHMARK(BM_FindConfigByIdOverPlainSearch)->Arg(15)->Arg(1000)->Arg(100000)->MinTime(0.5);

void BM_SharedGetConfigByIdOverPlainSearch(benchmark::State& state) {
    pairWithPlainSearch(state, [](int id) -> std::int64_t {
        auto r = ZqCfgMgr::GetConfigById(typeid(HeroCfg), id);
        return r ? r->Id() : 0;
    });
}
BENCHMARK(BM_SharedGetConfigByIdOverPlainSearch)->Arg(15)->Arg(1000)->Arg(100000)->MinTime(0.5);

} // namespace
} // namespace zq

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
