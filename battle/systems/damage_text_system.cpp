#include "battle/systems/damage_text_system.h"

namespace zq {

DamageTextSystem::DamageTextSystem() : RecordedAgent("DamageTextSystem") {}

void DamageTextSystem::PlayDamageText(int actorId, int totalDmg, int damageType) {
    log_.add("PlayDamageText " + std::to_string(actorId) + " " + std::to_string(totalDmg) + " " +
             std::to_string(damageType));
}

void DamageTextSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
