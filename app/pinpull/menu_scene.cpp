#include "app/pinpull/menu_scene.h"

#include "app/pinpull/sound_manager_object.h"
#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/named_states_animator.h"
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/skin_shop_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

#include <initializer_list>
#include <utility>

namespace zq::app {

using namespace zq::minigame;

void buildMenuScene(Scene& /*scene*/) {
    keepSoundManager();
    GameObject& c = GameObject::create("Main Camera");
    c.setTag("MainCamera");
    c.transform().setPosition({0, 0, -10});
    c.addComponent<Camera>().orthographicSize = 5;

    GameObject& ui = GameObject::create("Canvas");
    auto child = [&](const char* name, GameObject* parent = nullptr) -> GameObject& {
        return GameObject::create(name, &(parent ? parent : &ui)->transform());
    };
    GameObject& root = child("MenuController");
    auto& menu = root.addComponent<MenuController>();
    menu.txtCurLevel = &child("txtCurLevel").addComponent<Text>();

    GameObject& settings = child("SettingPanel");
    auto& panel = settings.addComponent<SettingPanel>();
    panel.anim = &addNamedStatesAnimator(settings, {"Idle", "PopupAnim", "PopUpAnimClose"});
    settings.addComponent<EventPopupDone>();
    panel.txtVersion = &child("txtVersion", &settings).addComponent<Text>();
    for (auto [name, slot] : std::initializer_list<std::pair<const char*, Ref<GameObject>*>>{
             {"gQualityOn", &panel.gQualityOn}, {"gQualityOff", &panel.gQualityOff}, {"gSoundOn", &panel.gSoundOn},
             {"gSoundOff", &panel.gSoundOff}, {"gMusicOn", &panel.gMusicOn}, {"gMusicOff", &panel.gMusicOff},
             {"gVibrateOn", &panel.gVibrateOn}, {"gVibrateOff", &panel.gVibrateOff}})
        *slot = &child(name, &settings);
    settings.setActive(false);
    menu._settingPanel = &panel;

    GameObject& levels = child("LevelPanel");
    auto& levelPanel = levels.addComponent<LevelPanel>();
    levelPanel.inputField = &child("InputField", &levels).addComponent<InputField>();
    levels.setActive(false);
    menu.levelPanel = &levelPanel;

    auto sidePanel = [&]<class P>(const char* name, Ref<P>& slot) {
        GameObject& g = child(name);
        slot = &g.addComponent<P>();
        g.setActive(false);
    };
    sidePanel("DailyGiftPanel", menu._dailyGiftPanel);
    sidePanel("SkinShop", menu.shopManager);
    sidePanel("AchievementPanel", menu.achievementPanel);
    sidePanel("CastlePanel", menu.castlePanel);
    for (auto [name, slot] : std::initializer_list<std::pair<const char*, Ref<GameObject>*>>{
             {"LoadingPanel", &menu.loadingPanel}, {"warningAchievement", &menu.warningAchievement},
             {"warningDailyReward", &menu.warningDailyReward}}) {
        GameObject& g = child(name);
        g.setActive(false);
        *slot = &g;
    }
    GameObject& transition = child("LoadingTransition");
    menu.playAnimLoading = &addNamedStatesAnimator(transition, {"Idle", "loadingprocessAnim"});
    transition.addComponent<EventPopupDone>();
}

} // namespace zq::app
