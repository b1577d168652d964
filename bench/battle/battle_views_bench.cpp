// The battle's texts and material curves against the least the scripts or a
// client could do with the same data.
//
// BM_DamageTexts200AFrame. Measured: 200 damage texts a frame, each through
// DamageTextSystem::PlayDamageText on one of 20 loaded characters, the run
// of the sequences that sends them (event 3007 to a Lua handler that reads
// position, text and type), and the texts' tick that returns the records.
// Baseline: the scripts calling that handler 200 times with the same payload.
//
// BM_CurveTasks1000. Measured: one tick of 1,000 material curve tasks, each
// of 4 curves (a float, a vector component and two colour channels) on its
// own material. Baseline: sampling the same 4,000 curves into floats.
#include "battle/objects/zq_custom_animation_extensions.h"
#include "battle/scene/lua/battle_scene_lua.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/gs.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/tests/battle_stage.h"
#include "bench/common/paired.h"
#include "core/common/singleton_registry.h"
#include "core/events/lua/events_lua.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCharacters = 20;
constexpr int kTexts = 200;

constexpr const char* kHandler = R"(
    local sum = 0
    function OnDamageText(p)
        local pos = p[1]
        sum = sum + pos.y + #p[2] + p[3]
    end
    ZqEventMgr.Instance:Register(3007, OnDamageText)
    local payload = {Vector3.New(0, 2.1, -3.5), "-250", 1}
    function CallHandlerDirectly()
        for _ = 1, 200 do OnDamageText(payload) end
    end
    function Sum() return sum end
)";

void BM_DamageTexts200AFrame(benchmark::State& state) {
    zq::test::BattleStage stage;
    stage.start();
    zq::GS::RuntimeOnLoad();
    zq::WorldSceneMgr::Connect();
    zq::WorldSceneMgr::StartBattle();
    for (int i = 0; i < kCharacters; ++i)
        zq::WorldSceneMgr::CreateChar(1, 1000 + i, 0, static_cast<float>(i), -3.5f, 0, 0, 1, 10001);
    stage.settle();
    if (static_cast<int>(zq::BattleUnitRegistry::Instance().characters().size()) != kCharacters) {
        state.SkipWithError("the battle's units were not made");
        return;
    }
    {
        zq::lua::LuaState lua;
        zq::registerEngineLua(lua);
        zq::registerEventsLua(lua);
        zq::registerBattleSceneLua(lua);
        lua.doString(kHandler);
        zq::DamageTextSystem* texts = zq::GS::DamageText();
        zq::ZqSequenceMgr* sequences = zq::ZqSequenceMgr::Instance();
        constexpr float dt = 1.0f / 30;
        auto frame = [&] {
            for (int i = 0; i < kTexts; ++i) texts->PlayDamageText(1000 + i % kCharacters, -250, 1);
            sequences->UpdateSequences(dt);
            texts->OnUpdate(dt, dt);
        };
        auto direct = [&] { lua.callFunction("CallHandlerDirectly"); };
        zq::bench::runPaired(state, 1, frame, direct);
        const auto sum = lua.callFunction("Sum");
        if (!sum || sum->empty() || (*sum)[0].asNumber() <= 0) state.SkipWithError("the handler saw no text");
        state.SetItemsProcessed(state.iterations() * kTexts);
    }
    stage.stop();
}
BENCHMARK(BM_DamageTexts200AFrame);

std::shared_ptr<zq::ZqActorMatAniItemProfile> fourCurveClip() {
    using zq::AnimationCurve;
    using zq::MatPropertyType;
    auto c = std::make_shared<zq::ZqActorMatAniItemProfile>();
    c->AniTime = 2;
    c->IsLoop = true;
    c->Curves = {AnimationCurve::EaseInOut(0, 0, 2, 1), AnimationCurve::Linear(0, 1, 2, 0),
                 AnimationCurve({{0, 0}, {1, 1}, {2, 0}}), AnimationCurve::EaseInOut(0, 1, 2, 0.5f)};
    c->PropertyType = {MatPropertyType::Float, MatPropertyType::VectorX, MatPropertyType::ColorR,
                       MatPropertyType::ColorA};
    c->PropertyNames = {"_Dissolve", "_EdgeDir", "_TintColor", "_TintColor"};
    return c;
}

void BM_CurveTasks1000(benchmark::State& state) {
    zq::resetSingletons();
    constexpr int kTasks = 1000;
    auto shader = std::make_shared<zq::Shader>();
    shader->properties = {{"_Dissolve", zq::ShaderPropertyType::Float, {}, {}, {}},
                          {"_EdgeDir", zq::ShaderPropertyType::Vector, {}, {}, {}},
                          {"_TintColor", zq::ShaderPropertyType::Color, {1, 1, 1, 1}, {}, {}}};
    auto clip = fourCurveClip();
    std::vector<std::shared_ptr<zq::Material>> materials;
    for (int i = 0; i < kTasks; ++i) {
        materials.push_back(std::make_shared<zq::Material>(shader));
        auto t = zq::ZqCustomAnimationExtensions::ZqDOAddMatAnimation(materials.back(), clip, 1);
        t->CurRunTime = 0.001f * static_cast<float>(i);
    }
    std::vector<float> times(kTasks), samples(kTasks * 4);
    for (int i = 0; i < kTasks; ++i) times[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i);
    constexpr float dt = 1.0f / 60;
    auto tick = [&] { zq::ZqCustomAnimationExtensions::Advance(dt); };
    auto sample = [&] {
        for (std::size_t i = 0; i < times.size(); ++i) {
            float& t = times[i];
            t += dt;
            if (t >= clip->AniTime) t = 0;
            for (std::size_t j = 0; j < 4; ++j) samples[i * 4 + j] = clip->Curves[j].Evaluate(t);
        }
        benchmark::ClobberMemory();
    };
    zq::bench::runPaired(state, 1, tick, sample);
    if (zq::ZqCustomAnimationExtensions::taskCount() != kTasks) state.SkipWithError("tasks ended");
    state.SetItemsProcessed(state.iterations() * kTasks);
    zq::resetSingletons();
}
BENCHMARK(BM_CurveTasks1000);

} // namespace
