#pragma once
#include "battle/systems/base_action_ctrl.h"
#include "platform/engine/math.h"

#include <string>

namespace zq {

// One damage text shown by the scripts: sent as event 3007 {position,
// amount as decimal text, damage type}. The record is pooled; its lifetime
// only says when it goes back, and it is set once, when the record is made
// (a reused record, already spent, goes back at the first tick after it is
// shown).
class DamageTextAction : public BaseActionCtrl {
public:
    static constexpr int kEvent = 3007; // BATTLE_HP_TEXT

    float lifeTime = 5;
    Vector3 m_startPos;
    std::string m_strValue;
    int m_damageType = 0;

    void Play() override;
    void Stop() override { NotSupported("DamageTextAction", "Stop"); }
    void Pause() override { NotSupported("DamageTextAction", "Pause"); }
    void Resume() override { NotSupported("DamageTextAction", "Resume"); }
    bool OnUpdate(float dt) override;
};

} // namespace zq
