#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/base_action_ctrl.h"

#include <utility>

namespace zq {

// The kinds of a buff view row (its Type).
enum class BuffEffectType : int {
    Effect = 0,
    PopupText = 1,
    Animation = 2,
    Freeze = 3,
    Hide = 4,
    Scale = 5,
    Material = 6,
    Model = 7,
    IdleAni = 8,
    HideHPBar = 9,
};

// One shown buff: routes its buff view row to the system that shows it,
// effects directly, everything else as a create list on event 4101 (and a
// removal on 4103) through the bus, as the scripts' lists go. Each play
// sends its request again under the same entry id; Stop ends every one of
// them. A missing row or a parameter list too short for its kind drops
// the request, silently.
class BuffAction : public BaseActionCtrl {
public:
    int entryId = 0;
    BuffEffectType effectType{-1};
    int actorId = 0;
    float startTime = 0;
    int cfgId = 0;
    int targetId = 0;
    bool highLight = false;
    float angle = 0;

    BuffAction(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);

    void Play() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    bool OnUpdate(float) override { return false; }

    // The pop-up text id and image type of the helpful-flag row's second
    // value: (6, 0) below 2, (7..11, 1 on the even whole number else 2) up to
    // 12, (0, 0) from 12 on or for no number.
    static std::pair<int, int> PopupTextOf(float v);
    // Plays whose requests a Stop has still to end.
    int livePlays() const { return livePlays_; }

private:
    int livePlays_ = 0;
};

} // namespace zq
