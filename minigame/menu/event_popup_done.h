#pragma once
#include "platform/engine/component.h"

namespace zq::minigame {

// Sits on an animated pop-up and turns the events its clips raise (end of a
// pop-up, loading, coin flight) into the menu's and the play scene's steps.
class EventPopupDone final : public Component {
public:
    const char* typeName() const override { return "EventPopupDone"; }

    // Kept for the authors' scenes; nothing reads it.
    int coinTemp = 100;

    void EventDone();
    void EventLoadScene();
    void EventDisableLoading();
    void EventCoinFly();
    void EventClosePopUp();
    // The castle draw's picture changes and its end.
    void EventChangeImage();
    void EventDisableAnimCastle();
};

} // namespace zq::minigame
