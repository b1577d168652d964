#pragma once
#include "battle/systems/damage_text_action.h"
#include "battle/systems/pooled_text_list.h"
#include "battle/systems/recorded_system.h"

namespace zq {

class DamageTextSystem;
namespace detail {
DamageTextSystem* currentDamageTexts();
}

// The battle's damage numbers: each request becomes event 3007 for the
// scripts, sent on the next run of the sequences, and a pooled record kept
// for its lifetime. The requests are also kept in the request log (the
// console reads it). Pauses of the battle do not reach it.
class DamageTextSystem : public RecordedAgent {
public:
    // Passed to the scripts unchanged.
    enum DamageType { DAMAGE = 1, CRIT = 2, CURE = 3, DEFENSE = 4, IMMUNITY = 5, MISS = 6, BUFF_TIP = 7 };
    using TextList = PooledTextList<DamageTextAction, &detail::currentDamageTexts>;

    DamageTextSystem();
    // Dropped silently when the character has no text position.
    void PlayDamageText(int actorId, int totalDmg, int damageType);
    void OnUpdate(float dt, float timeSinceUpdate) override;
    // Every listed record goes back; texts still waiting are shown later.
    void Dispose();

    TextList& texts() { return m_damageTextUIList; }
    const TextList& texts() const { return m_damageTextUIList; }

private:
    TextList m_damageTextUIList;
};

} // namespace zq
