/*
 * Keeps one camera action per character and passes add and delete requests on to it. Start looks
 * up the camera brain and the target group and raises m_haveEffect only when both are found.
 * CreateAction and RemoveAction log first and check that flag next, so the log also holds requests
 * that had no effect.
 */
#include "battle/systems/camera_effect_system.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"

namespace zq {

CameraEffectSystem::CameraEffectSystem() : RecordedSystem("CameraEffectSystem") {}

CameraEffectSystem::~CameraEffectSystem() = default;

void CameraEffectSystem::Start() {
    log_.add("Start");
    GameObject* root = GameObject::find("Root");
    if (!root) return;
    CameraBrain* brain = root->getComponentInChildren<CameraBrain>(true);
    TargetGroup* group = root->getComponentInChildren<TargetGroup>(true);
    if (!brain || !group) return;
    m_brain = Ref<CameraBrain>(brain);
    m_targetGroup = Ref<TargetGroup>(group);
    EngineLog::instance().info("CameraEffectSystem brain: " + brain->gameObject().name());
    EngineLog::instance().info("CameraEffectSystem target group: " + group->gameObject().name());
    m_haveEffect = true;
}

void CameraEffectSystem::CreateAction(int actorId, VcamEffectType type) {
    log_.add("CreateAction " + std::to_string(actorId) + " " + std::to_string(static_cast<int>(type)));
    if (!m_haveEffect) return;
    // The lookup inserts an empty slot, which the failure path below must erase: RemoveAction
    // calls through the stored pointers without a null check.
    auto& action = m_allActions[actorId];
    if (!action) {
        SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
        if (!c || !c->actorLoader) {
            m_allActions.erase(actorId);
            return;
        }
        // Made once per actor id; later requests reuse it, with the loader it was built on, until
        // Dispose clears the map.
        action = std::make_shared<VcamEffectAction>(c->actorLoader, m_targetGroup.get());
    }
    if (type == VcamEffectType::AddTarget) action->Play();
}

void CameraEffectSystem::RemoveAction(int actorId, VcamEffectType type) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(static_cast<int>(type)));
    if (!m_haveEffect) return;
    auto it = m_allActions.find(actorId);
    if (it == m_allActions.end()) return;
    // The action stays in the map, so a later AddTarget plays the same one.
    if (type == VcamEffectType::DeleteTarget) it->second->RemoveTarget();
}

void CameraEffectSystem::Dispose() {
    log_.add("Dispose");
    m_allActions.clear();
    m_brain = nullptr;
    m_targetGroup = nullptr;
    m_haveEffect = false;
}

} // namespace zq
