#pragma once
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's freezes; a first form (RecordedSystem) until the battle views fill it.
class FreezeActionSystem : public RecordedAgent {
public:
    FreezeActionSystem();
    void CreateFreezeAction(int actorId, int entryid);
    void StopFreezeAction(int actorId, int entryid);
    void Pause();
    void Resume();
};

} // namespace zq
