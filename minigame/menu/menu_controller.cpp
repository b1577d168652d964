#include "minigame/menu/menu_controller.h"

#include "minigame/menu/setting_panel.h"
#include "minigame/menu/level_panel.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

namespace {

void setShown(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

} // namespace

bool& MenuController::openAchievement() { return MiniGameFlags::openAchievement; }
bool& MenuController::openCastle() { return MiniGameFlags::openCastle; }

void MenuController::awake() {
    if (!Instance()) SetInstance(this);
    MiniGameFlags::runWithStandAlone = true;
}

void MenuController::remapReferences(const ObjectRemap& copies) {
    copies.apply(_settingPanel);
    copies.apply(levelPanel);
    for (Ref<GameObject>* g : {&_dailyGiftPanel, &shopManager, &achievementPanel, &castlePanel, &loadingPanel,
                               &warningAchievement, &warningDailyReward})
        copies.apply(*g);
    copies.apply(playAnimLoading);
    copies.apply(txtCurLevel);
}

void MenuController::start() {
    Utils::LoadGameData();
    ShowLevel(Utils::LEVEL_INDEX + 1);
    SoundManager::PlayBgm();
    CheckShowDailyGift();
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

Routine MenuController::OpenAchievement() {
    co_await seconds(0.3f);
    OpenAchievement(true);
    MiniGameFlags::openAchievement = false;
    EngineLog::instance().error("=zoooooooooo= open achievment");
}

void MenuController::BtnShowCastle() { setShown(castlePanel.get(), true); }

Routine MenuController::OpenCastle() {
    co_await seconds(0.3f);
    BtnShowCastle();
    MiniGameFlags::openCastle = false;
    EngineLog::instance().error("=zoooooooooo= open castle");
}

// Only ever shows the badge: opening the gift panel is what hides it.
void MenuController::CheckShowDailyGift() {
    if (!Utils::IsClaimReward()) setShown(warningDailyReward.get(), true);
}

void MenuController::ShowSetting() {
    if (animLoading) return;
    EngineLog::instance().error("Show Setting Panel");
    if (SettingPanel* p = _settingPanel.get()) p->gameObject().setActive(true);
}

void MenuController::ShowDailyReward() {
    if (animLoading) return;
    setShown(_dailyGiftPanel.get(), true);
    setShown(warningDailyReward.get(), false);
}

void MenuController::ShowSkinShop() {
    if (animLoading) return;
    setShown(shopManager.get(), true);
}

void MenuController::LoadScenePlay() {
    if (animLoading) return;
    MiniGameFlags::runWithStandAlone = true;
    animLoading = true;
    if (Animator* a = playAnimLoading.get()) a->Play("loadingprocessAnim");
}

} // namespace zq::minigame
