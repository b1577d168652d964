/*
 * Carries out the steps an animated pop-up's events ask for, on the menu, the play scene or the
 * pop-up's own object. onMessage matches the event name to a method, and those that need the menu
 * or the game manager look it up at that moment. When that object or one of its references is
 * unset, the step on it is skipped.
 */
#include "minigame/menu/event_popup_done.h"

#include "minigame/menu/castle_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/play/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

void EventPopupDone::EventDone() {
    if (MenuController* menu = MenuController::Instance())
        if (GameObject* loading = menu->loadingPanel.get()) loading->setActive(true);
}

void EventPopupDone::EventLoadScene() { GameManager::LoadSceneAsync("MainGame"); }

void EventPopupDone::EventDisableLoading() {
    // The pop-up goes inactive even when there is no game manager; play is marked as running only
    // when there is one.
    gameObject().setActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->gameState = GAMESTATE::PLAYING;
}

void EventPopupDone::EventCoinFly() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The total lives in the game manager, not in this component's field of the same name. Each
    // event adds 20, so a total of 40 becomes 60 and the label reads "60"; the sum grows even
    // without a label.
    gm->coinTemp += 20;
    if (Text* label = gm->txtCoinWin.get()) label->text = std::to_string(gm->coinTemp);
}

void EventPopupDone::EventClosePopUp() { gameObject().setActive(false); }

void EventPopupDone::EventChangeImage() {
    if (MenuController* menu = MenuController::Instance())
        if (CastlePanel* castle = menu->castlePanel.get()) castle->EventChangeImg();
}

void EventPopupDone::EventDisableAnimCastle() {
    if (MenuController* menu = MenuController::Instance())
        if (CastlePanel* castle = menu->castlePanel.get()) castle->EventDisableAnim();
}

bool EventPopupDone::onMessage(std::string_view method) {
    return runNamed(*this, method,
                    {{"EventDone", &EventPopupDone::EventDone},
                     {"EventLoadScene", &EventPopupDone::EventLoadScene},
                     {"EventDisableLoading", &EventPopupDone::EventDisableLoading},
                     {"EventCoinFly", &EventPopupDone::EventCoinFly},
                     {"EventClosePopUp", &EventPopupDone::EventClosePopUp},
                     {"EventChangeImage", &EventPopupDone::EventChangeImage},
                     {"EventDisableAnimCastle", &EventPopupDone::EventDisableAnimCastle}});
}

} // namespace zq::minigame
