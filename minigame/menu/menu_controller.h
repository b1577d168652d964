#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace zq {
class Animator;
class GameObject;
class Text;
} // namespace zq

namespace zq::minigame {

class AchievmentPanel;
class CastlePanel;
class DailyGiftPanel;
class LevelPanel;
class SettingPanel;
class SkinShopManager;

// The standalone menu. Its existence marks the mini-game as running on its
// own; it shows the level to play, opens the side panels and starts a level
// through the loading transition, after which its buttons stay inert.
class MenuController final : public Component,
                             public IMessageReceiver,
                             public ComponentInstance<MenuController> {
public:
    const char* typeName() const override { return "MenuController"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void awake() override;
    void start() override;
    void remapReferences(const ObjectRemap& copies) override;

    // The hand-over flags the play scene sets before it returns here.
    static bool& openAchievement();
    static bool& openCastle();

    Ref<SettingPanel> _settingPanel;
    Ref<LevelPanel> levelPanel;
    Ref<DailyGiftPanel> _dailyGiftPanel;
    Ref<SkinShopManager> shopManager;
    Ref<AchievmentPanel> achievementPanel;
    Ref<CastlePanel> castlePanel;
    Ref<GameObject> loadingPanel;
    Ref<Animator> playAnimLoading;
    Ref<GameObject> warningAchievement, warningDailyReward;
    Ref<Text> txtCurLevel;
    bool animLoading = false;

    void OpenAchievement(bool open);
    Routine OpenAchievement();
    void BtnShowCastle();
    Routine OpenCastle();
    void CheckShowDailyGift();
    void ShowSetting();
    void ShowDailyReward();
    void ShowSkinShop();
    void LoadScenePlay();
    void SoundClickButton() {}
    void CheckDisplayWarningAchievement() {}

    void ShowLevel(int levelNumber);
};

} // namespace zq::minigame
