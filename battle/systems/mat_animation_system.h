#pragma once
#include "battle/systems/recorded_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's material animation; a first form (RecordedSystem) until the battle views fill it.
class MatAnimationSystem : public RecordedAgent {
public:
    MatAnimationSystem();
    void CreateChangeMatAction(int actorId, int entryId, const std::vector<float>* floats,
                               const std::vector<std::string>* names);
    void RemoveMatAction(int actorId, int entryId);
    void DeleteRunningItem(int actorId);
    void Pause();
    void Resume();
    void Dispose();
};

} // namespace zq
