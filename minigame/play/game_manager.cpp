/*
 * Runs the play scene around one level: it binds the level root, fills the labels and the quest
 * banner, and turns a decided result into a panel. Standalone, start picks a level from
 * levelConfig and LoadLevelToPlay copies it; hosted, the bus event registered in awake brings a
 * finished instance to LoadLeveSuccess. The level then asks for its banner, and MapLevelManager
 * starts IEWaitToShowWinLose when a standalone result falls. Buttons reach the exits by name
 * through onMessage, and each exit empties the effect pools before it posts the scene load.
 */
#include "minigame/play/game_manager.h"

#include "core/events/zq_event_mgr.h"
#include "minigame/play/cam_follow.h"
#include "minigame/play/level_config.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/rope_manager.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "resources/prefabs/zq_prefab_info.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zq::minigame {

namespace {

// A label the scene does not have is passed over, as setShown does with objects, so callers need
// no check of their own.
void setText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

void setShown(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

void clearEffectPools() {
    if (ObjectPoolerManager* pools = ObjectPoolerManager::Instance()) pools->ClearAllPool();
}

} // namespace

bool GameManager::runWithStandAlone() { return MiniGameFlags::runWithStandAlone; }
void GameManager::setRunWithStandAlone(bool on) { MiniGameFlags::runWithStandAlone = on; }

void GameManager::awake() {
    SetInstance(this);
    // Hosted, the stored settings are never loaded: the play looks the roles up itself.
    Utils::LookUpLayerRoles();
    // Kept in a member because onDestroy must hand the bus the same handler to unregister it.
    levelHandler_ = EventObjectHandler::of(this, &GameManager::OnLevelEvent);
    ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_LOAD_LEVEL_SUCCESS, levelHandler_);
}

void GameManager::onDestroy() {
    if (ZqEventMgr* bus = ZqEventMgr::TryInstance()) bus->Unregister(PlayEvents::DUNGEON_LOAD_LEVEL_SUCCESS, levelHandler_);
}

// Points the references at the copied objects when this component is copied along with them; a new
// Ref to a scene object has to be listed here too. What is held by shared_ptr, such as levelConfig
// and the sprites, is not remapped.
void GameManager::remapReferences(const ObjectRemap& copies) {
    copies.apply(mapLevel);
    copies.apply(_camFollow);
    copies.apply(gTargetFollow);
    copies.apply(gPanelWin);
    copies.apply(imgQuestImage);
    for (Ref<Text>* t : {&txtQuestText, &txtLevel, &levelTextGameOver, &txtCoin, &txtCoinWin}) copies.apply(*t);
    for (Ref<GameObject>* g :
         {&effectCamera, &BtnReplay, &btnReplay2, &btnTabNext, &phaohoa, &bouderCoinFly, &warningAchievment})
        copies.apply(*g);
}

void GameManager::start() {
    const std::string level = "LEVEL " + std::to_string(Utils::LEVEL_INDEX + 1);
    setText(txtLevel, level);
    setText(levelTextGameOver, level);
    setText(txtCoinWin, std::to_string(Utils::currentCoin));
    // Keeps the amount held on entry, since a win adds to currentCoin.
    coinTemp = Utils::currentCoin;
    OnUpdateCoin();
    // With isTest no level is made here: the one in the scene binds itself in
    // MapLevelManager::start.
    if (!isTest && runWithStandAlone() && levelConfig) {
        const int index = levelConfig->LevelToLoad(Utils::LEVEL_INDEX);
        if (index >= 0) LoadLevelToPlay(index);
    }
    SoundManager::PlayBgm();
    CheckDisplayWarningAchievement();
}

void GameManager::LoadLevelToPlay(int realLevelIndex) {
    if (!runWithStandAlone() || !levelConfig || !levelConfig->contains(realLevelIndex)) return;
    const auto& entry = levelConfig->lstAllLevel[static_cast<std::size_t>(realLevelIndex)];
    if (!entry) return;
    GameObject& root = instantiate(*entry, &transform());
    root.transform().setLocalPosition({0, 0, 0});
    root.transform().setLocalRotation(Quaternion::identity());
    mapLevel = root.getComponent<MapLevelManager>();
    MapLevelManager* level = mapLevel.get();
    EngineLog::instance().error(std::string("wtf:") + (level && level->loadListStick ? "True" : "False"));
    if (level && !level->lstAllStick.empty()) playerMove = true;
    EngineLog::instance().info("pinpull: level " + std::to_string(realLevelIndex + 1) + " " + entry->name());
}

void GameManager::OnLevelEvent(const Value& param) {
    const auto info = param.unbox<ZqPrefabInfo>();
    LoadLeveSuccess(info.get());
}

void GameManager::LoadLeveSuccess(const ZqPrefabInfo* obj) {
    // Movement stops and the camera resets even when the event carries no root; in that case the
    // former mapLevel and gameState stay.
    playerMove = false;
    if (CamFollow* cam = _camFollow.get()) cam->ResetCamera();
    Transform* root = obj ? obj->transRoot.get() : nullptr;
    if (!root) return;
    gameState = GAMESTATE::PLAYING;
    // The host's play scene outlives its levels: what a level counts starts
    // again with each, and only a level with ropes draws the trail.
    enemyKill = 0;
    playingSoundLava = false;
    canUseTrail = root->gameObject().getComponentInChildren<RopeManager>(true) != nullptr;
    mapLevel = root->gameObject().getComponent<MapLevelManager>();
    if (MapLevelManager* level = mapLevel.get(); level && !level->lstAllStick.empty()) playerMove = true;
}

void GameManager::OnUpdateCoin() { setText(txtCoin, std::to_string(Utils::currentCoin)); }

void GameManager::CheckDisplayWarningAchievement() {
    DataController* saves = DataController::instance();
    if (!saves) return;
    setShown(warningAchievment, saves->CheckWarningAchievement());
}

void GameManager::OnInitQuestText(int questType) {
    const MissionType* m = nullptr;
    switch (static_cast<QUEST_TYPE>(questType)) {
    case QUEST_TYPE::COLLECT: m = &mCollect; break;
    case QUEST_TYPE::KILL: m = &mKill; break;
    case QUEST_TYPE::SAVE_HOSTAGE: m = &mSavePrincess; break;
    case QUEST_TYPE::OPEN_CHEST: m = &mOpenChest; break;
    // A level without one of these quests leaves the banner as it is.
    default: return;
    }
    OnChange(m->spr_, m->strQuest);
}

std::string GameManager::QuestBanner(int levelIndex, std::string_view text) {
    char number[16];
    // Two digits are a minimum, not a limit: index 99 gives 100. The 16 bytes hold any 32-bit
    // number with its terminator.
    std::snprintf(number, sizeof number, "%02d", levelIndex + 1);
    std::string upper(text);
    // toupper is undefined for negative char values, hence the unsigned char. It works byte by
    // byte, so in the C locale accented UTF-8 letters keep their case.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::string("<color=#FFBC01> LEVEL ") + number + "</color> " + upper;
}

void GameManager::OnChange(const std::shared_ptr<Sprite>& spr, std::string_view text) {
    if (Image* img = imgQuestImage.get()) img->sprite = spr;
    setText(txtQuestText, QuestBanner(Utils::LEVEL_INDEX, text));
}

// Hands the camera a size and a target: the result display asks for 2.7 and a battle for 4.
// Without a camera nothing changes.
void GameManager::ActiveCamEff(float cSize) {
    CamFollow* cam = _camFollow.get();
    if (!cam) return;
    cam->camSize = cSize;
    cam->objectToFollow = gTargetFollow;
    cam->beginFollow = true;
}

void GameManager::ShowWinPanel() { startRoutine(IEWaitToShowWinLose(true)); }
void GameManager::ShowLosePanel() { startRoutine(IEWaitToShowWinLose(false)); }

Routine GameManager::IEWaitToShowWinLose(bool isWin) {
    co_await seconds(0.5f);
    Image* panel = gPanelWin.get();
    // The active panel marks a result already shown. Two runs started within the same half second
    // are settled here as well: the first to wake shows the panel without another wait, and the
    // second stops before it can add coins again.
    if (panel && panel->gameObject().activeSelf()) co_return;
    ActiveCamEff(2.7f);
    if (isWin) {
        Utils::currentCoin += Utils::BASE_COIN;
        OnUpdateCoin();
        if (panel) panel->gameObject().setActive(true);
        setShown(BtnReplay, false);
        setShown(effectCamera, false);
        if (DataController* saves = DataController::instance()) {
            saves->DoAchievment(0, 1);
            // The first argument depends on the quest: 1 for collecting, 3 for the chest, 2 for
            // the hostage. KILL adds none of its own, as enemyKill is reported under 4 whatever
            // the quest.
            switch (mapLevel ? mapLevel->questType : QUEST_TYPE::NONE) {
            case QUEST_TYPE::COLLECT: saves->DoAchievment(1, 1); break;
            case QUEST_TYPE::OPEN_CHEST: saves->DoAchievment(3, 1); break;
            case QUEST_TYPE::SAVE_HOSTAGE: saves->DoAchievment(2, 1); break;
            default: break;
            }
            saves->DoAchievment(4, enemyKill);
        }
        EngineLog::instance().info("pinpull: win, coins " + std::to_string(Utils::currentCoin));
    } else {
        if (panel) panel->gameObject().setActive(true);
        setShown(effectCamera, false);
        LoseDisplay();
        EngineLog::instance().info("pinpull: lose");
    }
}

void GameManager::LoseDisplay() {
    setShown(btnTabNext, false);
    setShown(phaohoa, false);
    setShown(btnReplay2, true);
    // Win and loss share one panel; a loss swaps its picture.
    if (Image* panel = gPanelWin.get()) panel->sprite = loseSp;
}

void GameManager::PlaySoundLavaOnWater() {
    SoundManager::PlaySfx(SoundManager::STONE_APPEAR, 1);
    // The flag holds the lava sound to one playing until LoadLeveSuccess clears it for the next
    // level, while the stone sound plays at each call.
    if (!playingSoundLava) SoundManager::PlaySfx(SoundManager::LAVA_ON_WATER, 1);
    playingSoundLava = true;
}

void GameManager::OnNextLevel() {
    Utils::LEVEL_INDEX += 1;
    Utils::SaveLevel();
    // Past the end of the list a random entry stands in and is stored: with 50 levels, index 49
    // goes to 50, which the list lacks, so a pick such as 12 is saved. LevelToLoad reads it in the
    // new scene, and a replay gets the same level.
    int chosen = Utils::LEVEL_INDEX;
    if (!levelConfig || !levelConfig->contains(chosen))
        chosen = levelConfig ? levelConfig->PickRandom(Engine::current().random()) : -1;
    if (chosen >= 0) Utils::SetRealLevelIndex(chosen);
    clearEffectPools();
    LoadSceneAsync("MainGame");
}

void GameManager::OnReplay() {
    clearEffectPools();
    LoadSceneAsync("MainGame");
}

void GameManager::GoToMenu() {
    clearEffectPools();
    LoadSceneAsync("MainMenu");
}

void GameManager::BtnAchievement() {
    clearEffectPools();
    // Set before the load is posted, so the menu scene finds it when it comes up.
    MiniGameFlags::openAchievement = true;
    LoadSceneAsync("MainMenu");
}

void GameManager::BtnCastle() {
    clearEffectPools();
    MiniGameFlags::openCastle = true;
    LoadSceneAsync("MainMenu");
}

void GameManager::LoadSceneAsync(std::string sceneName) {
    Engine& engine = Engine::current();
    // The task owns the name and holds no GameManager, as it must not depend on an object of the
    // scene being left.
    engine.mainThreadQueue().post([&engine, name = std::move(sceneName)] {
        EngineLog::instance().info("pinpull: scene " + name);
        engine.scenes().loadScene(name);
    });
}

// The strings are what the scene's buttons and animation events refer to, so renaming a method
// must leave its string alone.
bool GameManager::onMessage(std::string_view method) {
    return runNamed(*this, method,
                    {{"OnNextLevel", &GameManager::OnNextLevel},
                     {"OnReplay", &GameManager::OnReplay},
                     {"GoToMenu", &GameManager::GoToMenu},
                     {"BtnAchievement", &GameManager::BtnAchievement},
                     {"BtnCastle", &GameManager::BtnCastle}});
}

} // namespace zq::minigame
