/*
 * Runs the menu from load to the start of play. start loads the save, fills the displays and opens
 * a panel if a hand-over flag asks for one; after that, buttons and animation events arrive
 * through onMessage. Panels are opened by activating their owning objects, and unset references
 * are passed over. LoadScenePlay raises animLoading, which then blocks the settings, gift, shop
 * and play buttons.
 */
#include "minigame/menu/menu_controller.h"

#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/hero_data.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

// Both accessors return the shared flag itself, so assigning to the result changes what start
// reads.
bool& MenuController::openAchievement() { return MiniGameFlags::openAchievement; }
bool& MenuController::openCastle() { return MiniGameFlags::openCastle; }

void MenuController::awake() {
    // The first menu to wake becomes the instance; a later one does not replace it.
    if (!Instance()) SetInstance(this);
    MiniGameFlags::runWithStandAlone = true;
}

// Covers every reference the class holds. A new reference field must be added here too, or it is
// left out when references are remapped to copies.
void MenuController::remapReferences(const ObjectRemap& copies) {
    copies.apply(_settingPanel);
    copies.apply(levelPanel);
    copies.apply(_dailyGiftPanel);
    copies.apply(shopManager);
    copies.apply(achievementPanel);
    copies.apply(castlePanel);
    for (Ref<GameObject>* g : {&loadingPanel, &warningAchievement, &warningDailyReward})
        copies.apply(*g);
    copies.apply(playAnimLoading);
    copies.apply(txtCurLevel);
}

void MenuController::start() {
    // The save must be loaded first, because the level label and the gift badge below read values
    // from Utils.
    Utils::LoadGameData();
    // The index counts from zero, so index 0 is shown as "LEVEL 1".
    ShowLevel(Utils::LEVEL_INDEX + 1);
    SoundManager::PlayBgm();
    CheckShowDailyGift();
    if (SkinShopManager* shop = shopManager.get()) shop->DisplayBegin();
    if (CastlePanel* castle = castlePanel.get()) castle->DisplayBegin();
    if (SkinShopManager* shop = shopManager.get()) shop->Init();
    // Each flag is a one-time request: it is cleared once served, so the next start of the menu
    // does not open the panel again.
    if (MiniGameFlags::openAchievement) {
        OpenAchievement(false);
        MiniGameFlags::openAchievement = false;
        EngineLog::instance().error("=zoooooooooo= open achievment");
    }
    if (MiniGameFlags::openCastle) {
        BtnShowCastle();
        MiniGameFlags::openCastle = false;
        EngineLog::instance().error("=zoooooooooo= open castle");
    }
}

void MenuController::ShowLevel(int levelNumber) {
    if (Text* t = txtCurLevel.get()) t->text = "LEVEL " + std::to_string(levelNumber);
}

// The request asks for the achievements, but the level choice is what opens.
void MenuController::OpenAchievement(bool /*open*/) {
    if (LevelPanel* p = levelPanel.get()) p->gameObject().setActive(true);
}

// Waits 0.3 seconds, then calls the overload that takes a bool, so this is not recursion. Clearing
// the flag keeps a pending request from being served again at a later start.
Routine MenuController::OpenAchievement() {
    co_await seconds(0.3f);
    OpenAchievement(true);
    MiniGameFlags::openAchievement = false;
    EngineLog::instance().error("=zoooooooooo= open achievment");
}

void MenuController::BtnShowCastle() { showOwner(castlePanel, true); }

// The delayed counterpart of the direct opening in start, with the same 0.3 second wait and flag
// reset.
Routine MenuController::OpenCastle() {
    co_await seconds(0.3f);
    BtnShowCastle();
    MiniGameFlags::openCastle = false;
    EngineLog::instance().error("=zoooooooooo= open castle");
}

// Only ever shows the badge: opening the gift panel is what hides it.
void MenuController::CheckShowDailyGift() {
    if (!Utils::IsClaimReward()) show(warningDailyReward, true);
}

void MenuController::ShowSetting() {
    if (animLoading) return;
    EngineLog::instance().error("Show Setting Panel");
    if (SettingPanel* p = _settingPanel.get()) p->gameObject().setActive(true);
}

void MenuController::ShowDailyReward() {
    if (animLoading) return;
    // Opening the panel also puts the badge away, whether or not the gift is then claimed.
    showOwner(_dailyGiftPanel, true);
    show(warningDailyReward, false);
}

void MenuController::ShowSkinShop() {
    if (animLoading) return;
    SkinShopManager* shop = shopManager.get();
    if (!shop) return;
    shop->gameObject().setActive(true);
    const HeroData* heroes = SkinShopManager::Catalogue();
    const int hero = DataParam::currentHero;
    // The saved hero index is checked at both ends before use; outside the catalogue, the shop
    // still opens but no skin change is requested.
    if (heroes && hero >= 0 && static_cast<std::size_t>(hero) < heroes->infos.size())
        shop->ChangeSkin(heroes->infos[static_cast<std::size_t>(hero)].nameSkin);
}

void MenuController::LoadScenePlay() {
    if (animLoading) return;
    MiniGameFlags::runWithStandAlone = true;
    // Set before the transition plays and not cleared in this class, so a second press cannot
    // restart the animation.
    animLoading = true;
    if (Animator* a = playAnimLoading.get()) a->Play("loadingprocessAnim");
}

bool MenuController::onMessage(std::string_view method) {
    // These two are handled by hand because they are coroutines: they must be passed to
    // startRoutine, while the table below holds plain void methods.
    if (method == "OpenAchievement") {
        startRoutine(OpenAchievement());
        return true;
    }
    if (method == "OpenCastle") {
        startRoutine(OpenCastle());
        return true;
    }
    return runNamed(*this, method,
                    {{"ShowSetting", &MenuController::ShowSetting},
                     {"ShowDailyReward", &MenuController::ShowDailyReward},
                     {"ShowSkinShop", &MenuController::ShowSkinShop},
                     {"LoadScenePlay", &MenuController::LoadScenePlay},
                     {"BtnShowCastle", &MenuController::BtnShowCastle},
                     {"SoundClickButton", &MenuController::SoundClickButton},
                     {"CheckDisplayWarningAchievement", &MenuController::CheckDisplayWarningAchievement}});
}

} // namespace zq::minigame
