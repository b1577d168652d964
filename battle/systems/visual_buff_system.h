#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's buff visuals; a first form (RecordedSystem) until the battle views fill it.
class VisualBuffSystem : public RecordedAgent {
public:
    VisualBuffSystem();
    void AddBuff(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    void TriggerBuff(int targetActorId, int entryId);
    void RemoveBuff(int target, int entryId);
};

} // namespace zq
