#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's scaling; a first form (RecordedSystem) until the battle views fill it.
class ScaleMeshSystem : public BaseGameSystem, public RecordedAgent {
public:
    ScaleMeshSystem();
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Pause();
    void Resume();
    void Dispose() override;
};

} // namespace zq
