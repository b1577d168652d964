#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"

namespace zq::minigame {

// Sits on an animated pop-up and turns the events its clips raise (end of a
// pop-up, loading, coin flight) into the menu's and the play scene's steps.
class EventPopupDone final : public Component, public IMessageReceiver {
public:
    const char* typeName() const override { return "EventPopupDone"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;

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
