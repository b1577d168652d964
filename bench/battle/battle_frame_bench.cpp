// A busy battle frame against the least a client could do with it.
//
// Measured: one frame of a 100-unit battle as the battle scene runs it
// (WorldSceneMgr::OnUpdate's two steps: the drain of the frame's commands,
// then every unit's step with the frame's time): each character moves, turns
// by 30 degrees the short way (0.033 s, so the turn runs in the units' step),
// plays "run" or "attack" on its animator, sends its head bar, and 20 of
// them get a damage text.
// Baseline: the same 100 transforms given the frame's end poses directly,
// position and facing, with nothing decoded, looked up or animated.
#include "battle/intake/rwc_data.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/gs.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/tests/battle_stage.h"
#include "bench/common/paired.h"
#include "config/sound_device_cfgs.h"
#include "platform/battlecore/testing/battle_core_module.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using zq::test_support::appendRecord;

constexpr int kUnits = 100;
constexpr int kDamageTexts = 20;
constexpr int kRun = 1, kAttack = 2; // battle text rows

void loadTexts() {
    using zq::test::tableFile;
    zq::ZqCfgMgr::InitConfigFile(typeid(zq::BattleTextCfg),
                                 tableFile({kRun, kAttack}, [](flatbuffers::FlatBufferBuilder& b, int id) {
                                     auto name = b.CreateString(id == kRun ? "run" : "attack");
                                     zq::fbs::BattleTextCfgBuilder t(b);
                                     t.add_Id(id);
                                     t.add_Name(name);
                                     return t.Finish();
                                 }));
}

// The frame's commands; odd frames turn back, so every frame turns.
std::vector<unsigned char> frameRecords(int frame) {
    std::vector<unsigned char> b;
    const float x = 0.01f * static_cast<float>(frame % 50);
    const float facing = (frame % 2) ? 0.0f : 30.0f;
    for (int i = 0; i < kUnits; ++i) {
        const int id = 1000 + i;
        appendRecord(b, 3, {1, id, 1, x + static_cast<float>(i), -3.0f, 0.0f, 0.05f});
        appendRecord(b, 11, {1, id, 1, facing, 1.0f, -1.0f});
        appendRecord(b, 7, {id, 1, (i % 2) ? kRun : kAttack, 0.0f});
        if (i < kDamageTexts) appendRecord(b, 12, {id, -250, 1});
    }
    return b;
}

void BM_BattleFrame100Units(benchmark::State& state) {
    zq::test::BattleStage stage;
    stage.start();
    loadTexts();
    zq::GS::RuntimeOnLoad();
    zq::WorldSceneMgr::Connect();
    zq::WorldSceneMgr::StartBattle();
    for (int i = 0; i < kUnits; ++i)
        zq::WorldSceneMgr::CreateChar(1, 1000 + i, 0, static_cast<float>(i), -3, 0, 0, 1, 10001);
    stage.settle();
    auto& units = zq::BattleUnitRegistry::Instance();
    if (static_cast<int>(units.characters().size()) != kUnits) {
        state.SkipWithError("the battle's units were not made");
        return;
    }
    const std::vector<unsigned char> frames[2] = {frameRecords(0), frameRecords(1)};
    std::vector<zq::Transform*> transforms;
    for (auto& c : units.characters()) transforms.push_back(c->transform());
    constexpr float dt = 1.0f / 30;
    int frame = 0;
    auto battleFrame = [&] {
        const auto& records = frames[frame++ % 2];
        zq::RWCData::Drain(records.data(), static_cast<std::int32_t>(records.size()));
        units.StepUnits(dt);
    };
    int poseFrame = 0;
    auto setPoses = [&] {
        const float facing = (poseFrame % 2) ? 0.0f : 30.0f;
        const float x = 0.01f * static_cast<float>(poseFrame++ % 50);
        for (int i = 0; i < kUnits; ++i) {
            transforms[static_cast<std::size_t>(i)]->setPosition({x + static_cast<float>(i), 0, -3});
            transforms[static_cast<std::size_t>(i)]->setEulerAngles({0, facing, 0});
        }
        benchmark::ClobberMemory();
    };
    zq::bench::runPaired(state, 1, battleFrame, setPoses);
    state.SetItemsProcessed(state.iterations() * kUnits);
    stage.stop();
}
BENCHMARK(BM_BattleFrame100Units);

} // namespace
