/*
 * Runs the game controller through the course of a level: start, quest banner, win or loss, and
 * the choice of the next level. In the hosted form, makeScene(false), a test passes a level root
 * in with handOver() and results leave as host events. In the standalone form, makeScene(true), a
 * result ends in a panel, coins and a camera zoom. Both go through OnWin and OnLose of
 * MapLevelManager, where the first call decides and a later one is ignored. Utils keeps the coins
 * and level indexes in static state that outlives a scene.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/save/data_controller.h"
#include "minigame/save/hero_data.h"
#include "minigame/play/rope_manager.h"
#include "platform/engine/player_prefs.h"

#include <set>

namespace zq::minigame::test {
namespace {

class FlowTest : public PlayTest {};

TEST_F(FlowTest, AHostedHandOverPlaysAtOnceWithTheProcessLevel) {
    makeScene(false);
    GameObject& root = level("level_01", QUEST_TYPE::COLLECT);
    pin(root, "pin", {0, 0}, StickBarrier::MOVETYPE::LEFT);
    // Fills the key pin list before the handover. With an empty list the level would still start,
    // but playerMove would stay false, as the next test shows.
    root.getComponent<MapLevelManager>()->GatherKeyPins();
    steps(1);
    EXPECT_EQ(txtLevel->text, "LEVEL 1");
    EXPECT_EQ(txtQuest->text, "<color=#FFBC01> LEVEL 01</color> COLLECT THE GEMS");
    handOver(&root);
    EXPECT_EQ(gm->gameState, GAMESTATE::PLAYING) << "at once, with the event";
    EXPECT_EQ(gm->mapLevel.get(), root.getComponent<MapLevelManager>());
    EXPECT_TRUE(gm->playerMove);
}

TEST_F(FlowTest, AnEmptyKeyListNeverLetsTheHeroWalkAndANullRootIsIgnored) {
    makeScene(false);
    steps(1);
    // Any size other than 5 will do: it proves that the handover resets the camera even when the
    // root is null and the game stays at BEGIN.
    camera->orthographicSize = 3;
    handOver(nullptr);
    EXPECT_EQ(gm->gameState, GAMESTATE::BEGIN);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5) << "the camera is reset before the check";
    GameObject& root = level("level", QUEST_TYPE::KILL);
    handOver(&root);
    EXPECT_EQ(gm->gameState, GAMESTATE::PLAYING);
    EXPECT_FALSE(gm->playerMove);
}

TEST_F(FlowTest, EachHostedLevelCountsAfreshAndDrawsTheTrailOnlyWithRopes) {
    makeScene(false);
    steps(1);
    GameObject& roped = level("roped", QUEST_TYPE::SAVE_HOSTAGE);
    GameObject::create("Ropes", &roped.transform()).addComponent<RopeManager>();
    GameObject& plain = level("plain", QUEST_TYPE::KILL);
    // Leftovers such as an earlier level would leave; the handover has to clear both.
    gm->enemyKill = 4;
    gm->playingSoundLava = true;
    handOver(&roped);
    EXPECT_EQ(gm->enemyKill, 0);
    EXPECT_FALSE(gm->playingSoundLava);
    EXPECT_TRUE(gm->canUseTrail);
    handOver(&plain);
    EXPECT_FALSE(gm->canUseTrail) << "the last level's ropes do not carry over";
}

TEST_F(FlowTest, QuestBannersPadTheLevelAndUpperTheText) {
    // The index counts from 0 and the banner from 1, padded to two digits: 8 gives 09, 11 gives
    // 12, and 122 gives 123 uncut. An empty text still leaves the space after the closing tag.
    struct Case {
        int index;
        const char* text;
        const char* shown;
    } cases[] = {{8, "Save her", "<color=#FFBC01> LEVEL 09</color> SAVE HER"},
                 {4, "x", "<color=#FFBC01> LEVEL 05</color> X"},
                 {11, "Open it", "<color=#FFBC01> LEVEL 12</color> OPEN IT"},
                 {122, "", "<color=#FFBC01> LEVEL 123</color> "}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::QuestBanner(c.index, c.text), c.shown);
    makeScene(false);
    steps(1);
    txtQuest->text = "kept";
    for (int none : {0, 5, 9, -1}) gm->OnInitQuestText(none);
    EXPECT_EQ(txtQuest->text, "kept") << "NONE, ALL and others change nothing";
}

// The order matters: the win test compares the counters by position, so wins come first and kills
// last.
std::shared_ptr<DataAchievement> fiveAchievements() {
    auto a = std::make_shared<DataAchievement>();
    for (const char* name : {"wins", "collect", "hostage", "chest", "kills"})
        a->infos.push_back({"Win xx levels", name, {{100, 5}, {200, 10}}});
    return a;
}

TEST_F(FlowTest, AStandaloneCollectWinPaysOnceAndCountsItsAchievements) {
    auto levels = std::make_shared<LevelConfig>();
    GameObject& t = level("level_01", QUEST_TYPE::COLLECT, true);
    // The level made above is a template, not a part of the scene. The controller plays a copy of
    // it, which is why the name checked below ends in "(Clone)".
    levels->lstAllLevel.push_back(templates_.back());
    (void)t;
    makeScene(true, levels);
    auto& saves = GameObject::create("saves").addComponent<DataController>(std::make_shared<HeroData>(),
                                                                         fiveAchievements());
    // A start other than 0 shows that the reward is added to the balance: 40 and 100 make 140.
    Utils::currentCoin = 40;
    steps(1);
    ASSERT_TRUE(gm->mapLevel);
    EXPECT_EQ(gm->mapLevel->gameObject().name(), "level_01(Clone)");
    EXPECT_EQ(&gm->mapLevel->transform().parent()->gameObject(), &gm->gameObject());
    gm->gameState = GAMESTATE::PLAYING;
    gm->enemyKill = 3;
    gm->mapLevel->OnWin();
    gm->mapLevel->OnLose(); // ignored: the first decision counts
    // At 0.02 s a frame this is 24 frames, one short of the 25 that make 0.5 s; the two steps
    // after it go past that mark.
    run(0.48);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "the panel waits 0.5 s";
    steps(2);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(Utils::currentCoin, 140);
    EXPECT_EQ(txtCoin->text, "140");
    EXPECT_FALSE(gm->BtnReplay->activeSelf());
    std::vector<int> counted;
    for (const SaveDataAchievement& a : saves.saveDataAchievement) counted.push_back(a.currentNumber);
    // One win, one collect level and the three kills set above. The hostage and chest counters
    // stay at 0 because the level's quest is COLLECT.
    EXPECT_EQ(counted, (std::vector<int>{1, 1, 0, 0, 3}));
    EXPECT_EQ(panel->sprite, gm->winSp);
    // The display again (say the lose one) finds the panel shown and does nothing.
    gm->ShowLosePanel();
    run(1);
    EXPECT_EQ(Utils::currentCoin, 140);
    EXPECT_EQ(panel->sprite, gm->winSp);
    EXPECT_FALSE(gm->btnReplay2->activeSelf());
    EXPECT_TRUE(hostEvents.empty()) << "alone, nothing goes to the host";
}

TEST_F(FlowTest, AStandaloneLossScalesThePanelInWithoutTheCoinFlight) {
    makeScene(true);
    GameObject& root = level("level", QUEST_TYPE::SAVE_HOSTAGE);
    steps(1);
    gm->mapLevel = root.getComponent<MapLevelManager>();
    // Starts the panel small, so that a scale above 0.9 at the end can only come from the scaling
    // in.
    panel->transform().setLocalScale({0.2f, 0.2f, 1});
    gm->mapLevel->OnLose();
    run(3);
    EXPECT_EQ(panel->sprite, gm->loseSp);
    EXPECT_TRUE(gm->btnReplay2->activeSelf());
    EXPECT_FALSE(gm->btnTabNext->activeSelf());
    EXPECT_GT(panel->transform().localScale().x, 0.9f);
    EXPECT_FALSE(gm->bouderCoinFly->activeSelf());
    // The zoom heads for 2.7 but ends once it is close enough, so the check leaves a margin
    // instead of asking for the exact size.
    EXPECT_LT(camera->orthographicSize, 2.7f + 0.06f);
}

TEST_F(FlowTest, AWinsZoomShowsTheCoinFlightOnceThePanelIsIn) {
    makeScene(true);
    GameObject& root = level("level", QUEST_TYPE::COLLECT);
    steps(1);
    gm->mapLevel = root.getComponent<MapLevelManager>();
    panel->transform().setLocalScale({0.2f, 0.2f, 1});
    gm->mapLevel->OnWin();
    run(3);
    EXPECT_TRUE(gm->bouderCoinFly->activeSelf());
}

TEST_F(FlowTest, AZoomWithinReachOfItsTargetEndsAtOnce) {
    makeScene(true);
    steps(1);
    // Only 0.04 above the target of 2.7, which already counts as arrived. The follow target at (2,
    // 2) and the half-size panel are there to show that neither the camera rig nor the panel moves
    // in that case.
    camera->orthographicSize = 2.74f;
    const Vector3 rigAt = cam->transform().position();
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    gm->gTargetFollow = &GameObject::create("hero");
    gm->gTargetFollow->transform().setPosition({2, 2, 0});
    gm->ActiveCamEff(2.7f);
    steps(1);
    EXPECT_FALSE(cam->beginFollow);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.74f);
    EXPECT_EQ(cam->transform().position(), rigAt);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
}

TEST_F(FlowTest, HostedResultsReachTheHostOneSecondOnAndOnlyOnce) {
    struct Case {
        bool battle;
        bool win;
        // The battle flag changes only the win: a battle level's win sends nothing, while its loss
        // is reported like any other.
        const char* sent; // "" none
    } cases[] = {{false, false, "9101(0)"}, {false, true, "9101(1)"}, {true, true, ""}, {true, false, "9101(0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.battle) + std::to_string(c.win));
        hostEvents.clear();
        makeScene(false);
        GameObject& root = GameObject::create("level");
        auto& lvl = root.addComponent<MapLevelManager>();
        lvl.hasBattleEvent = c.battle;
        steps(1);
        handOver(&root);
        const int decided = frame_;
        c.win ? lvl.OnWin() : lvl.OnLose();
        // The opposite result straight after the first must be dropped. The 3 s that follow are
        // long enough for a second message to show up if it were not.
        c.win ? lvl.OnLose() : lvl.OnWin();
        run(3);
        if (*c.sent)
            EXPECT_EQ(hostEvents, std::vector<std::string>{std::string(c.sent) + "@" + std::to_string(decided + 50)});
        else
            EXPECT_TRUE(hostEvents.empty());
        for (GameObject* g : engine->scenes().activeScene().rootGameObjects()) destroyImmediate(*g);
    }
}

TEST_F(FlowTest, TenLevelsWithTwoSkippedGoOnPastTheLastToADrawnLevel) {
    auto levels = std::make_shared<LevelConfig>();
    for (int i = 0; i < 10; ++i) levels->lstAllLevel.push_back(GameObject::createTemplate("l" + std::to_string(i)));
    // The skipped levels are left out of the draw past the end of the list, so only 2 to 9 may
    // come up.
    levels->levelSkips = {0, 1};
    makeScene(true, levels);
    steps(1);
    std::set<int> drawn;
    // The index is put back to 9, the last of ten, on each pass, so every call steps past the end
    // and draws again. If the eight levels are equally likely, the chance that 200 draws miss a
    // given one is (7/8)^200, about 2.5e-12, so the comparison with the full set is in practice
    // stable.
    for (int run = 0; run < 200; ++run) {
        Utils::LEVEL_INDEX = 9;
        gm->OnNextLevel();
        EXPECT_EQ(Utils::LEVEL_INDEX, 10);
        EXPECT_EQ(engine->prefs().GetInt(Utils::LEVEL_KEY, -1), 10);
        drawn.insert(Utils::RealLevelIndex());
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    Utils::LEVEL_INDEX = 3;
    gm->OnNextLevel();
    EXPECT_EQ(Utils::RealLevelIndex(), 4) << "inside the list, the level index itself";
}

TEST_F(FlowTest, PastTheEndTheStoredRealLevelThenANewStoredPick) {
    LevelConfig levels;
    for (int i = 0; i < 4; ++i) levels.lstAllLevel.push_back(GameObject::createTemplate("l" + std::to_string(i)));
    // With all four levels skipped no candidate is left, and the pick falls back to the whole list
    // instead of failing. Skipping matters only for a pick: index 2 inside the list and the stored
    // level 1 are both returned although they are skipped.
    levels.levelSkips = {0, 1, 2, 3};
    EXPECT_EQ(levels.LevelToLoad(2), 2);
    const int picked = levels.LevelToLoad(7);
    EXPECT_TRUE(picked >= 0 && picked < 4) << "all skipped: a pick from all";
    EXPECT_EQ(Utils::RealLevelIndex(), picked) << "the pick is stored";
    Utils::SetRealLevelIndex(1);
    EXPECT_EQ(levels.LevelToLoad(7), 1);
    // 40 lies outside the four levels, so the stored value is not used; a new pick replaces it in
    // the store.
    Utils::SetRealLevelIndex(40);
    const int again = levels.LevelToLoad(7);
    EXPECT_TRUE(again >= 0 && again < 4);
    EXPECT_EQ(Utils::RealLevelIndex(), again);
    LevelConfig empty;
    // With no level at all the answer is -1, which is no valid index, and the log says so.
    EXPECT_EQ(empty.LevelToLoad(0), -1);
    EXPECT_TRUE(log.contains("pinpull: the level list is empty, no level to play"));
}

TEST_F(FlowTest, NextLevelReplayAndMenuLoadTheirScenesInTheNextFrame) {
    engine->scenes().registerScene("MainGame", [](Scene&) {});
    engine->scenes().registerScene("MainMenu", [](Scene&) {});
    makeScene(true, std::make_shared<LevelConfig>());
    steps(1);
    gm->BtnCastle();
    EXPECT_TRUE(MiniGameFlags::openCastle);
    // The scene change waits for the next frame, so code that runs after the button in the same
    // frame can still use the controller. One step later the scene is replaced and Instance() is
    // empty.
    EXPECT_TRUE(GameManager::Instance()) << "the controller finishes its frame";
    steps(1);
    EXPECT_EQ(engine->scenes().activeScene().name(), "MainMenu");
    EXPECT_FALSE(GameManager::Instance());
}

} // namespace
} // namespace zq::minigame::test
