#pragma once
// A battle's surroundings for the tests and benchmarks: packed actor and
// effect templates, the hero, model and effect rows they need and the battle
// scene's "Root/BattleCommon" with its ten respawn points.
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/actors/zq_actor_loader.h"

#include <map>
#include <string>
#include <vector>

namespace zq::test {

// Heroes: 42 and 10001 of model 1001 ("hero", heights 1.5 and 2), 43 of
// model 2 (a small one), 44 of model 5555, which has no row. Model 1002 is
// the weapon sub-object. Effect 7 is "bullet", effect 8 a resource that is
// not packed.
inline void loadBattleRows() {
    const std::map<int, short> heroes{{42, 1001}, {43, 2}, {44, 5555}, {10001, 1001}, {10002, 1001}};
    std::vector<int> heroIds;
    for (auto& h : heroes) heroIds.push_back(h.first);
    ZqCfgMgr::InitConfigFile(typeid(HeroCfg), tableFile(heroIds, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 fbs::HeroCfgBuilder h(b);
                                 h.add_Id(id);
                                 h.add_Model(heroes.at(id));
                                 return h.Finish();
                             }));
    const std::map<int, std::string> models{{2, "hero"}, {1001, "hero"}, {1002, "weapon"}};
    std::vector<int> modelIds;
    for (auto& m : models) modelIds.push_back(m.first);
    ZqCfgMgr::InitConfigFile(typeid(ModelCfg), tableFile(modelIds, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 auto name = b.CreateString(models.at(id));
                                 auto heights = b.CreateVector(std::vector<float>{1.5f, 2.0f});
                                 fbs::ModelCfgBuilder m(b);
                                 m.add_Id(id);
                                 m.add_ResName(name);
                                 m.add_Height(heights);
                                 return m.Finish();
                             }));
    const std::map<int, std::string> effects{{7, "bullet"}, {8, "missing_fx"}};
    ZqCfgMgr::InitConfigFile(typeid(EffectCfg), tableFile({7, 8}, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 auto name = b.CreateString(effects.at(id));
                                 fbs::EffectCfgBuilder e(b);
                                 e.add_Id(id);
                                 e.add_ResName(name);
                                 return e.Finish();
                             }));
}

// The animator every test actor gets once loaded: the parameters "speed"
// and "ui", a state per animation the battle plays, entered from any state
// by the trigger of its name (the bool for "win"), as the actor loader plays them.
inline std::shared_ptr<AnimatorController> battleController() {
    auto c = std::make_shared<AnimatorController>();
    auto param = [&](const char* name, AnimatorControllerParameterType type) {
        AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        c->parameters.push_back(p);
    };
    for (const char* p : {"speed", "ui"}) param(p, AnimatorControllerParameterType::Float);
    AnimatorControllerLayer layer;
    for (const char* s : {"idle", "run", "skill", "skill01", "attack", "attack01", "attac", "hurt", "win"}) {
        AnimatorControllerState state;
        state.name = state.clip = s;
        layer.states.push_back(state);
        const std::string name = s;
        if (name == "idle" || name == "run") continue;
        param(s, name == "win" ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger);
        AnimatorStateTransition into;
        into.destination = name;
        into.conditions.push_back({AnimatorConditionMode::If, name});
        layer.anyStateTransitions.push_back(into);
    }
    c->layers.push_back(layer);
    return c;
}

struct BattleStage {
    LogCapture log;
    test_support::PackedContent content{"battle_world"};
    Engine* engine = nullptr;
    Transform* sceneRoot = nullptr;

    void start() {
        resetSingletons();
        ZqCfgMgr::Destroy();
        content.add("Character/hero_battle.prefab.json",
                    R"({"name": "hero_battle", "children": [{"name": "body"}, {"name": "weapon"}]})");
        content.add("FX/bullet.prefab.json", R"({"name": "bullet"})");
        engine = &content.start();
        loadBattleRows();
        GameObject& main = GameObject::create("main");
        main.addComponent<ZqResMgr>();
        main.addComponent<ZqSequenceMgr>();
        GameObject& pool = GameObject::create("pool", &main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
        sceneRoot = &buildBattleScene();
        auto& registry = BattleUnitRegistry::Instance();
        registry.sceneRoot = sceneRoot;
        registry.npcRoot = sceneRoot->find("BattleCommon/RespawnNpc");
        registry.sceneEffectRoot = sceneRoot->find("BattleCommon/RespawnFX");
    }
    void stop() {
        ZqCfgMgr::Destroy();
        resetSingletons();
    }

    // "Root/BattleCommon/Respawn/00".."04", "10".."14", RespawnNpc, RespawnFX.
    static Transform& buildBattleScene() {
        GameObject& root = GameObject::create("Root");
        GameObject& common = GameObject::create("BattleCommon", &root.transform());
        GameObject& respawn = GameObject::create("Respawn", &common.transform());
        for (const char* camp : {"0", "1"})
            for (int i = 0; i < 5; ++i) GameObject::create(camp + std::to_string(i), &respawn.transform());
        GameObject::create("RespawnNpc", &common.transform());
        GameObject::create("RespawnFX", &common.transform());
        return root.transform();
    }

    void frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->step(dt);
    }
    // Until the actors have loaded; each loaded actor gets the battle animator.
    void settle() {
        frames(4);
        for (auto& c : BattleUnitRegistry::Instance().characters()) giveAnimator(*c);
    }
    static Animator* giveAnimator(SceneCharacter& c) {
        auto* root = c.actorLoader ? c.actorLoader->transRoot.get() : nullptr;
        if (!root) return nullptr;
        if (auto* a = root->gameObject().getComponent<Animator>()) return a;
        auto& a = root->gameObject().addComponent<Animator>();
        a.setController(battleController());
        // As the loader takes an animator that came with the actor.
        c.actorLoader->animator = Ref<Animator>(&a);
        return &a;
    }
    // The state the character's animator is in once it has taken what it was
    // asked (a trigger is taken at the animator's next step).
    static std::string playing(SceneCharacter& c) {
        Animator* a = giveAnimator(c);
        if (!a) return {};
        a->Update(0);
        return a->currentStateName(0);
    }
};

} // namespace zq::test
