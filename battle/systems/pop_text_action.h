#pragma once
#include "battle/systems/base_action_ctrl.h"
#include "platform/engine/math.h"

namespace zq {

// One pop-up text shown by the scripts: sent as event 3008 {position, text
// id, colour flag, duration, image type}. The record is pooled and lives for
// the text's duration.
class PopTextAction : public BaseActionCtrl {
public:
    static constexpr int kEvent = 3008; // BATTLE_POPUP_TEXT

    float LifeTime = 0;
    Vector3 m_startPos;
    int m_col = 0;
    float m_duration = 0;
    int m_strValueID = 0;
    int m_imgType = 0;

    void Play() override;
    void Stop() override { NotSupported("PopTextAction", "Stop"); }
    void Pause() override { NotSupported("PopTextAction", "Pause"); }
    void Resume() override { NotSupported("PopTextAction", "Resume"); }
    bool OnUpdate(float dt) override;
};

} // namespace zq
