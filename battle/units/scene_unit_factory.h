#pragma once
#include "battle/objects/battle_structs.h"

#include <memory>
#include <string>

namespace zq {

class SceneUnit;

// Builds the battle's units from their creation records, below the scene
// transforms of BattleUnitRegistry.
class SceneUnitFactory {
public:
    // A SceneCharacter for Character, a SceneObject for Skill, null for any
    // other type and for a unit that cannot be made (the reason is logged).
    static std::shared_ptr<SceneUnit> CreateSceneUnit(SceneObjectType type, const CreateBattleObjectStruct& record);

    // Hero id and default material type of a character's configuration id.
    static int HeroIdOf(int cfgId) { return cfgId % 100000; }
    static int MaterialTypeOf(int cfgId) { return cfgId / 1000000; }
    // The respawn point's name: "0<n>" for a friend, "1<n>" for an enemy,
    // empty for any other camp.
    static std::string RespawnPointName(CharacterCampType camp, int respawn);
};

} // namespace zq
