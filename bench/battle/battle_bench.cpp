// The frame's command drain against the least a reader could do.
//
// Measured: RWCData::Drain over 10,000 records of every kind, each for an id
// nothing registered (the scene's handlers look their unit up and find
// none; the object map's commands find no object), as a busy battle frame
// whose commands mostly name units already gone.
// Baseline: a loop that decodes the same records into an array of structs
// (opcode, then the fields copied by the size table), handling nothing.
#include "battle/intake/rwc_data.h"
#include "battle/scene/world_scene_mgr.h"
#include "bench/common/paired.h"
#include "core/common/singleton_registry.h"
#include "platform/battlecore/battle_record_table.h"
#include "platform/battlecore/testing/battle_core_module.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using zq::test_support::appendRecord;

std::vector<unsigned char> mixedRecords(int count) {
    std::vector<unsigned char> b;
    for (int i = 0; i < count; ++i) {
        const int id = 100000 + i; // registered nowhere
        switch (i % 12) {
        case 0:
            appendRecord(b, 3, {1, id, 1, 0.5f, -3.0f, 0.0f, 0.2f});
            break;
        case 1:
            appendRecord(b, 11, {1, id, 1, 90.0f, 0.1f, 0.0f});
            break;
        case 2:
            appendRecord(b, 7, {id, 1, 5, 0.0f});
            break;
        case 3:
            appendRecord(b, 12, {id, -250, 1});
            break;
        case 4:
            appendRecord(b, 8, {id, 300, id, 0.0f, id + 1});
            break;
        case 5:
            appendRecord(b, 10, {4, id, id});
            break;
        case 6:
            appendRecord(b, 20, {static_cast<std::uint32_t>(id), 2, 1.0f, 2.0f, 3.0f});
            break;
        case 7:
            appendRecord(b, 23, {static_cast<std::uint32_t>(id), 1, 0.0f, 90.0f, 0.0f});
            break;
        case 8:
            appendRecord(b, 25,
                         {static_cast<std::uint32_t>(id), 2, static_cast<std::uint32_t>(id + 1), 0, 0.0f,
                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
            break;
        case 9:
            appendRecord(b, 28, {static_cast<std::uint32_t>(id), 2, 1});
            break;
        case 10:
            appendRecord(b, 5, {id, 1, 1.5f});
            break;
        default:
            appendRecord(b, 14, {7, 1, 2, 500, 1000});
            break;
        }
    }
    return b;
}

struct Decoded {
    std::int32_t opcode;
    std::uint32_t fields[10];
};

// The baseline: the opcode, then the fields copied by the size table.
std::size_t decodeAll(const std::vector<unsigned char>& buffer, std::vector<Decoded>& decoded) {
    const unsigned char* pos = buffer.data();
    const unsigned char* end = pos + buffer.size();
    std::size_t n = 0;
    while (pos < end) {
        Decoded& d = decoded[n++];
        std::memcpy(&d.opcode, pos, 4);
        pos += 4;
        const auto* info = zq::battlecore::recordByOpcode(d.opcode);
        const int size = info ? info->size() : 0;
        std::memcpy(d.fields, pos, static_cast<std::size_t>(size));
        pos += size;
    }
    benchmark::DoNotOptimize(decoded.data());
    benchmark::ClobberMemory();
    return n;
}

void BM_DrainMixedRecords(benchmark::State& state) {
    zq::resetSingletons();
    const std::vector<unsigned char> buffer = mixedRecords(10000);
    // What the scene's handlers do for an id it does not know: one lookup.
    std::unordered_map<int, int> units;
    int misses = 0;
    auto& c = zq::RWCData::Commands();
    c.UpdatePostion = [&](const zq::battle_records::UpdatePostion& r) { misses += units.count(r.id) == 0; };
    c.UpdateRotation = [&](const zq::battle_records::UpdateRotation& r) { misses += units.count(r.id) == 0; };
    c.UpdateAnimation = [&](const zq::battle_records::UpdateAnimation& r) {
        misses += units.count(r.id) == 0;
    };
    c.CreateDamageText = [&](const zq::battle_records::CreateDamageText& r) {
        misses += units.count(r.charId) == 0;
    };
    c.CreateEffect = [&](const zq::battle_records::CreateEffect& r) { misses += units.count(r.charId) == 0; };
    c.RemoveObj = [&](const zq::battle_records::RemoveObj& r) { misses += units.count(r.objId) == 0; };
    c.UpdateSpeed = [&](const zq::battle_records::UpdateSpeed& r) { misses += units.count(r.id) == 0; };
    c.CreatEnergy = [&](const zq::battle_records::CreatEnergy& r) { misses += r.totalVal == 0; };

    std::vector<Decoded> decoded(10000);
    auto drain = [&] {
        zq::RWCData::Drain(buffer.data(), static_cast<std::int32_t>(buffer.size()));
        benchmark::DoNotOptimize(misses);
    };
    auto decode = [&] { decodeAll(buffer, decoded); };
    zq::bench::runPaired(state, 1, drain, decode);
    state.SetItemsProcessed(state.iterations() * 10000);
    zq::resetSingletons();
}
BENCHMARK(BM_DrainMixedRecords);

// The same drain with the battle scene's own handlers (WorldSceneMgr), no
// unit registered and no game system built: each command looks its unit up
// and misses; the energy records still send their event.
void BM_DrainMixedRecordsThroughTheScene(benchmark::State& state) {
    zq::resetSingletons();
    const std::vector<unsigned char> buffer = mixedRecords(10000);
    zq::WorldSceneMgr::Connect();
    std::vector<Decoded> decoded(10000);
    auto drain = [&] { zq::RWCData::Drain(buffer.data(), static_cast<std::int32_t>(buffer.size())); };
    auto decode = [&] { decodeAll(buffer, decoded); };
    zq::bench::runPaired(state, 1, drain, decode);
    state.SetItemsProcessed(state.iterations() * 10000);
    zq::resetSingletons();
}
BENCHMARK(BM_DrainMixedRecordsThroughTheScene);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
