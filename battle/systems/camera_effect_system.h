#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's camera target-group membership; a first form (RecordedSystem) until the battle views fill it.
class CameraEffectSystem : public BaseGameSystem, public RecordedSystem {
public:
    CameraEffectSystem();
    void CreateAction(int actorId, VcamEffectType type);
    void RemoveAction(int actorId, VcamEffectType type);
    void Start();
    void Dispose() override;
};

} // namespace zq
