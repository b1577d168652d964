#pragma once
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's damage texts; a first form (RecordedSystem) until the battle views fill it.
class DamageTextSystem : public RecordedAgent {
public:
    DamageTextSystem();
    void PlayDamageText(int actorId, int totalDmg, int damageType);
    void Dispose();
};

} // namespace zq
