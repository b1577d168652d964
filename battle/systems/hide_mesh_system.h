#pragma once
#include "battle/systems/recorded_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's mesh hiding; a first form (RecordedSystem) until the battle views fill it.
class HideMeshSystem : public RecordedSystem {
public:
    HideMeshSystem();
    void CreateHideAction(int actorId, int entryId, const std::vector<std::string>* meshes);
    void StopHideAction(int actorId, int entryId);
};

} // namespace zq
