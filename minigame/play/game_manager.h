#pragma once
#include "core/common/component_instance.h"
#include "core/events/zq_event_handlers.h"
#include "minigame/play/play_types.h"
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace zq {
class GameObject;
class Image;
class PhysicsMaterial2D;
class Sprite;
class Text;
class ZqPrefabInfo;
} // namespace zq

namespace zq::minigame {

class CamFollow;
class MapLevelManager;
struct LevelConfig;

// The play scene's controller: the state of play, the level bound to it (made
// from the level list alone, handed over by the host's scripts otherwise), the
// quest banner and, alone, the result panel and the way on to the next level.
// The level root decides win and loss; this turns the decision into a panel.
class GameManager final : public Component, public IMessageReceiver, public ComponentInstance<GameManager> {
public:
    const char* typeName() const override { return "GameManager"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void awake() override;
    void start() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // The shared mode flag (MiniGameFlags): the mini-game runs on its own.
    static bool runWithStandAlone();
    static void setRunWithStandAlone(bool on);

    GAMESTATE gameState = GAMESTATE::BEGIN;
    std::shared_ptr<LevelConfig> levelConfig;
    Ref<MapLevelManager> mapLevel;
    bool isTest = false;
    bool playerMove = false;
    bool canUseTrail = false;
    int totalGems = 0;
    int enemyKill = 0;
    int coinTemp = 0;
    bool playingSoundLava = false;
    std::shared_ptr<PhysicsMaterial2D> matStone;
    Ref<CamFollow> _camFollow;
    Ref<GameObject> gTargetFollow;
    Ref<Image> gPanelWin;
    std::shared_ptr<Sprite> winSp, loseSp;
    MissionType mSavePrincess{QUEST_TYPE::SAVE_HOSTAGE, nullptr, ""};
    MissionType mCollect{QUEST_TYPE::COLLECT, nullptr, ""};
    MissionType mOpenChest{QUEST_TYPE::OPEN_CHEST, nullptr, ""};
    MissionType mKill{QUEST_TYPE::KILL, nullptr, ""};
    Ref<Image> imgQuestImage;
    Ref<Text> txtQuestText, txtLevel, levelTextGameOver, txtCoin, txtCoinWin;
    Ref<GameObject> effectCamera, BtnReplay, btnReplay2, btnTabNext, phaohoa, bouderCoinFly, warningAchievment;

    // Alone only: entry realLevelIndex of the level list under this object.
    void LoadLevelToPlay(int realLevelIndex);
    // Event 9102: a level instance made by the host.
    void LoadLeveSuccess(const ZqPrefabInfo* obj);
    void OnUpdateCoin();
    void CheckDisplayWarningAchievement();
    void OnInitQuestText(int questType);
    void OnChange(const std::shared_ptr<Sprite>& spr, std::string_view text);
    void ActiveCamEff(float cSize);
    void ShowWinPanel();
    void ShowLosePanel();
    // The standalone result display; a second one does nothing.
    Routine IEWaitToShowWinLose(bool isWin);
    void LoseDisplay();
    void PlaySoundLavaOnWater();
    void OnNextLevel();
    void OnReplay();
    void GoToMenu();
    void BtnAchievement();
    void BtnCastle();

    // "<color=#FFBC01> LEVEL 09</color> TEXT" for the zero-based index 8.
    static std::string QuestBanner(int levelIndex, std::string_view text);
    // Posts the load of a scene to the start of the next frame, so that the
    // caller (a button, a routine of this scene) finishes first.
    static void LoadSceneAsync(std::string sceneName);

private:
    void OnLevelEvent(const Value& param);
    EventObjectHandler levelHandler_;
};

} // namespace zq::minigame
