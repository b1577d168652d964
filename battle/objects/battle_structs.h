#pragma once
// The value records the battle's commands carry between the scene manager,
// the units and the game systems.
#include "battle/objects/battle_types.h"

#include <cstdint>
#include <string>

namespace zq {

// A unit, effect or buff to create; position is x and z of the ground plane.
struct CreateBattleObjectStruct {
    std::int32_t Id = 0;
    std::int32_t respawn = 0;
    float position[2] = {0, 0};
    float height = 0;
    float angleY = 0;             // degrees
    CharacterCampType campType{}; // 0 until set
    std::int32_t cfgId = 0;
};

// One update of a unit; its data travels beside it.
struct UpdateBattleObjectStruct {
    std::int32_t Id = 0;
    UpdateObjectEnumType Type = UpdateObjectEnumType::Position;
    UpdateObjectStateType state = UpdateObjectStateType::Runing;
    std::int32_t actorId = 0;
};

struct RemoveObjectStruct {
    std::int32_t Id = 0;
    std::int32_t actorId = 0;
};

struct BoneEffectStruct {
    std::int32_t actorId = 0; // owner character
    float localAngleY = 0;
    std::int32_t targetId = 0;
};

struct TargetPosData {
    float posX = 0, posZ = 0, height = 0, time = 0;
};

struct TargetDirData {
    float angleY = 0, angleX = 0, time = 0;
};

struct SubObjData {
    std::int32_t modelId = 0;
    bool isActive = false;
};

struct AnimationStruct {
    std::string aniName;
    float exitTime = 0;
};

} // namespace zq
