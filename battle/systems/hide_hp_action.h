#pragma once
#include "battle/objects/battle_types.h"
#include "battle/systems/base_action_ctrl.h"

namespace zq {

// One hide of a character's health bar: the scripts hide and show the bar
// of (camp, index) on event 3021.
class HideHPAction : public BaseActionCtrl {
public:
    static constexpr int BATTLE_HP_HIDE = 3021;

    int EntryId = 0;
    CharacterCampType m_campType = CharacterCampType::Friendly;
    int m_indexPos = 0;

    HideHPAction(int entryId, CharacterCampType camp, int index) : EntryId(entryId), m_campType(camp), m_indexPos(index) {}
    void Play() override { send(true); }
    void Stop() override { send(false); }
    void Pause() override { NotSupported("HideHPAction", "Pause"); }
    void Resume() override { NotSupported("HideHPAction", "Resume"); }
    bool OnUpdate(float) override { return false; }

private:
    void send(bool hide) const;
};

} // namespace zq
