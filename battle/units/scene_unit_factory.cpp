/*
 * Turns a creation record into a placed unit. A character first needs a root, then its hero and
 * model rows, and only then is an actor made and hung below that root; a skill unit needs its
 * effect row and a pooled effect with a root. A step that fails logs its reason and returns null,
 * after undoing what the call had already made. Registering the unit is left to the caller.
 */
#include "battle/units/scene_unit_factory.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_object.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "battle/units/battle_error.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/fx/zq_fx_info.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/quality/zq_game_const.h"

namespace zq {

namespace {

const char* campName(CharacterCampType camp) {
    switch (camp) {
    case CharacterCampType::Friendly: return "Friendly";
    case CharacterCampType::Enemy: return "Enemy";
    case CharacterCampType::Neutral: return "Neutral";
    }
    return "None";
}

std::shared_ptr<SceneUnit> createCharacter(const CreateBattleObjectStruct& r) {
    auto& registry = BattleUnitRegistry::Instance();
    const std::string pointName = SceneUnitFactory::RespawnPointName(r.campType, r.respawn);
    GameObject* root = nullptr;
    // Respawn 0 marks a summoned character, which gets a new object named by its id; any other
    // number looks up an existing point, so Enemy 2 is found at BattleCommon/Respawn/12.
    if (r.respawn != 0) {
        if (Transform* scene = registry.sceneRoot.get())
            if (Transform* t = scene->find("BattleCommon/Respawn/" + pointName)) root = &t->gameObject();
    } else if (Transform* npc = registry.npcRoot.get()) {
        root = &GameObject::create(std::to_string(r.Id), npc);
    }
    EngineLog::instance().info(std::string("create character:") + (root ? root->name() : "null"));
    if (!root) {
        BattleError("角色:" + std::to_string(r.Id) + "," + campName(r.campType) + "," + std::to_string(r.respawn) +
                       "找不到根节点:" + pointName);
        return nullptr;
    }
    const int heroId = SceneUnitFactory::HeroIdOf(r.cfgId);
    auto hero = ZqCfgMgr::GetConfigById<HeroCfg>(heroId);
    std::shared_ptr<const ModelCfg> model = hero ? ZqCfgMgr::GetConfigById<ModelCfg>(hero->Model()) : nullptr;
    if (!model) {
        // Without its rows there is no actor to show; a summoned root would be left empty.
        BattleError("角色:" + std::to_string(r.Id) + " hero " + std::to_string(heroId) +
                       (hero ? " has no model row" : " has no hero row"));
        // Only the summoned root was made by this call; a respawn point belongs to the scene and
        // stays.
        if (r.respawn == 0) destroy(*root);
        return nullptr;
    }
    auto actor = ZqActorMgr::Instance().CreateBattleActor(hero->Model(), true);
    actor->SetDefaultMat(SceneUnitFactory::MaterialTypeOf(r.cfgId));
    actor->SetParent(&root->transform(), false, {}, {}, 1);
    const int modelId = hero->Model();
    // Written for 1.0 as well: a respawn point is reused, so it may still carry the 0.8 of an
    // earlier model 1 to 3.
    const float s = (modelId >= 1 && modelId <= 3) ? 0.8f : 1.0f;
    root->transform().setLocalScale({s, s, s});
    auto unit = std::make_shared<SceneCharacter>(r, std::move(actor), std::move(model), root);
    // The hero id replaces the full configuration id: 3000042 is kept as 42, its material 3 having
    // gone to the actor above.
    unit->_cfgId = heroId;
    unit->actorLoader->SetLayer(ZqGameConst::Layer_Actor());
    return unit;
}

std::shared_ptr<SceneUnit> createSkill(const CreateBattleObjectStruct& r) {
    auto row = ZqCfgMgr::GetConfigById<EffectCfg>(r.cfgId);
    const std::string name = row ? row->ResName().value_or("") : std::string();
    auto fx = name.empty() ? nullptr : ZqFxMgr::Instance().CreateFxFromPool(name, -1, {}, {}, {}, false);
    // An effect without a root cannot carry a unit, so it is handed back before the call fails.
    if (!fx || !fx->transRoot) {
        if (fx) ZqFxMgr::Instance().DestroyFx(fx, false);
        BattleError("子弹特效:" + std::to_string(r.respawn) + "创建时,加载资源失败!");
        return nullptr;
    }
    // Parented first, because the SceneObject constructor sets the local angles below this parent.
    fx->SetParent(BattleUnitRegistry::Instance().sceneRoot.get(), {}, Quaternion::identity(), 1);
    return std::make_shared<SceneObject>(r, std::move(fx), name);
}

} // namespace

std::string SceneUnitFactory::RespawnPointName(CharacterCampType camp, int respawn) {
    switch (camp) {
    case CharacterCampType::Enemy: return "1" + std::to_string(respawn);
    case CharacterCampType::Friendly: return "0" + std::to_string(respawn);
    default: return {};
    }
}

std::shared_ptr<SceneUnit> SceneUnitFactory::CreateSceneUnit(SceneObjectType type, const CreateBattleObjectStruct& r) {
    switch (type) {
    case SceneObjectType::Character: return createCharacter(r);
    case SceneObjectType::Skill: return createSkill(r);
    default: return nullptr;
    }
}

} // namespace zq
