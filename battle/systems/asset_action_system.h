#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's effect views; a first form (RecordedSystem) until the battle views fill it.
class AssetActionSystem : public RecordedAgent {
public:
    AssetActionSystem();
    void CreateFx(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    void StopFx(int id);
    void Pause();
    void Resume();
    void Dispose();
};

} // namespace zq
