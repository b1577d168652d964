/*
 * Turns a damage request into a pooled record and hands it to the text list, which is ticked and
 * emptied from here. The position is read at the request, so a character moving before the text is
 * shown does not shift it.
 */
#include "battle/systems/damage_text_system.h"

#include "battle/systems/character_text_position.h"
#include "battle/systems/gs.h"

#include <string>

namespace zq {

// Given to PooledTextList as a template argument; it returns whichever system GS holds at the
// moment of the call.
DamageTextSystem* detail::currentDamageTexts() { return GS::DamageText(); }

DamageTextSystem::DamageTextSystem() : RecordedAgent("DamageTextSystem") {}

void DamageTextSystem::PlayDamageText(int actorId, int totalDmg, int damageType) {
    log_.add("PlayDamageText " + std::to_string(actorId) + " " + std::to_string(totalDmg) + " " +
             std::to_string(damageType));
    auto pos = CharacterTextPosition(actorId);
    if (!pos) return;
    auto action = TextList::Take();
    action->m_strValue = std::to_string(totalDmg);
    action->m_damageType = damageType;
    action->m_startPos = *pos;
    TextList::ShowAfter(std::move(action), 0);
}

void DamageTextSystem::OnUpdate(float dt, float) { m_damageTextUIList.Tick(dt); }

void DamageTextSystem::Dispose() {
    log_.add("Dispose");
    m_damageTextUIList.DisposeAll();
}

} // namespace zq
