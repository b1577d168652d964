#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zq {

class SceneCharacter;
class SceneObject;

// The units of the battle on show, by the ids the core's commands use, and
// the scene transforms they are built below. The scene manager fills it;
// the game systems look characters up here. Each kind also keeps its
// creation order, in which the units are stepped. One instance, forgotten
// by resetSingletons(). Main thread only.
class BattleUnitRegistry : public ZqSingleton<BattleUnitRegistry> {
public:
    // The parent of "Root/BattleCommon", "Root/BattleCommon/RespawnNpc" and
    // "Root/BattleCommon/RespawnFX", found at battle start.
    Ref<Transform> sceneRoot;
    Ref<Transform> npcRoot;
    Ref<Transform> sceneEffectRoot;
    // The battle camera's view (1 based): which model height raises a head bar.
    int cameraViewType = 1;

    // False, registering nothing, when the id is taken.
    bool AddCharacter(std::shared_ptr<SceneCharacter> unit);
    bool AddSkill(std::shared_ptr<SceneObject> unit);
    SceneCharacter* GetCharacterUnit(int actorId) const;
    SceneObject* GetSkillUnit(int id) const;
    // The character's hero id; 0 for an unknown id.
    int GetCfgId(int actorId) const;
    // Out of the registry (null when not registered); the caller destroys it.
    std::shared_ptr<SceneCharacter> RemoveCharacter(int actorId);
    std::shared_ptr<SceneObject> RemoveSkill(int id);

    const std::vector<std::shared_ptr<SceneCharacter>>& characters() const { return characterOrder_; }
    const std::vector<std::shared_ptr<SceneObject>>& skills() const { return skillOrder_; }
    // Forgets every unit (without destroying any).
    void Clear();
    // One step of every unit: characters, then skill units, each in creation
    // order, with the frame's scaled time. A unit's failure is logged and
    // the others still step.
    void StepUnits(float dt);

private:
    std::unordered_map<int, std::shared_ptr<SceneCharacter>> _characterDict;
    std::unordered_map<int, std::shared_ptr<SceneObject>> _skillDict;
    std::vector<std::shared_ptr<SceneCharacter>> characterOrder_;
    std::vector<std::shared_ptr<SceneObject>> skillOrder_;
};

} // namespace zq
