#include "battle/systems/damage_text_system.h"

#include "battle/systems/gs.h"

namespace zq {

DamageTextSystem::DamageTextSystem() { link_.join(GS::Update(), this); }

void DamageTextSystem::PlayDamageText(int actorId, int totalDmg, int damageType) {
    log_.add("PlayDamageText " + std::to_string(actorId) + " " + std::to_string(totalDmg) + " " +
             std::to_string(damageType));
}

void DamageTextSystem::Dispose() { log_.add("Dispose"); }

void DamageTextSystem::OnUpdate(float, float) {}

} // namespace zq
