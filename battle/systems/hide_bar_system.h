#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's health-bar hiding; a first form (RecordedSystem) until the battle views fill it.
class HideBarSystem : public BaseGameSystem, public RecordedSystem {
public:
    HideBarSystem();
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Dispose() override;
};

} // namespace zq
