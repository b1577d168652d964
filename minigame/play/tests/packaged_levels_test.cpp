/*
 * Loads the packaged mini-game levels through a real content system and plays the third one from
 * start to end. The base fixture registers the content modules, opens the catalog and offers
 * load(), which hands back an object template. The level fixture instantiates that template in a
 * scene, runs a frame and hands the level over, then finds the stone and the goblin by name. The
 * tests steer with swipes and taps and judge the outcome by the log, the game state and the host
 * events, which are recorded as text with their frame number.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/characters.h"
#include "minigame/play/chest.h"
#include "minigame/play/level_config.h"
#include "minigame/play/level_config_loader.h"
#include "minigame/play/play_content_readers.h"
#include "minigame/play/player_manager.h"
#include "platform/content/content_module.h"
#include "platform/content/content_system.h"
#include "platform/engine/object_template.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/physics2d/templates/physics2d_component_readers.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>

namespace zq::minigame::test {
namespace {

// The readers that turn packaged data into components, applied before the content system is
// created. The last two modules list no decoders.
constexpr content::ContentModule kModules[] = {
    {"media", &registerMediaContent, &registerMediaDecoders},
    {"physics2d", &registerPhysics2dContent, &registerPhysics2dDecoders},
    {"render", &registerRenderContent},
    {"minigame play", &registerMinigamePlayContent},
};

// The package's mini-game levels, loaded through a content system over the
// packaged catalog as the runner loads them.
class PackagedLevels : public PlayTest {
protected:
    // Declared before cs, so the cache directory is destroyed after the content system that uses
    // it.
    test_support::TempDir cache{"minigame_levels"};
    std::unique_ptr<content::ContentSystem> cs;

    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(std::string(ZQ_PACKAGE_DIR) + "/Content/catalog.json"));
        content::applyContentModules(kModules);
        cs = std::make_unique<content::ContentSystem>(
            content::ContentSettings{std::string(ZQ_PACKAGE_DIR) + "/Content", cache.path().string(), {}});
        auto init = cs->initialize();
        // Initialization may finish by itself or need driving; when driveToEnd is set, calling it
        // completes the work here, so the status can be checked without running frames.
        if (init->driveToEnd) init->driveToEnd();
        ASSERT_EQ(init->status(), content::OperationStatus::Succeeded) << init->error();
        cs->release(init);
    }
    void TearDown() override {
        // The content system was created after the base set-up, so it goes before the base is torn
        // down.
        cs.reset();
        PlayTest::TearDown();
    }
    // Waits for the asset and returns its template, or null with a failed expectation when it is
    // missing or of another type; callers must check for null before using it. The error is read
    // before the operation is released, and the shared pointer keeps the template afterwards.
    std::shared_ptr<ObjectTemplate> load(const std::string& address) {
        auto op = cs->loadAsset(address, AssetKind::ObjectTemplate);
        auto t = exactAs<ObjectTemplate>(op->waitForCompletion());
        EXPECT_TRUE(t) << address << ": " << op->error();
        cs->release(op);
        return t;
    }
};

TEST_F(PackagedLevels, TheListNamesTheThreeStandaloneLevelsWithTheirPoses) {
    std::string error;
    auto levels = LevelConfigLoader::load(*cs, "MiniGame/LevelConfig", error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->count(), 3);
    EXPECT_TRUE(levels->levelSkips.empty());
    const char* names[] = {"level_01", "level_02", "level_03"};
    for (int i = 0; i < 3; ++i) {
        GameObject& root = *levels->lstAllLevel[static_cast<std::size_t>(i)];
        EXPECT_EQ(root.name(), names[i]);
        Transform* hero = root.transform().find("Hero");
        ASSERT_NE(hero, nullptr) << names[i];
        EXPECT_EQ(hero->localPosition(), (Vector3{-2, -1, 0})) << names[i];
        auto* level = root.getComponent<MapLevelManager>();
        ASSERT_EQ(level->lstAllStick.size(), 1u) << names[i];
        EXPECT_EQ(level->lstAllStick[0]->gameObject().name(), "KeyPin");
    }
    // This address yields no level list: the loader returns nothing, and its error must name the
    // address that was asked for.
    EXPECT_FALSE(LevelConfigLoader::load(*cs, "MiniGame/Levels/level_01", error));
    EXPECT_NE(error.find("MiniGame/Levels/level_01"), std::string::npos) << error;
}

// Level 3: a rope holds a stone over the goblin guarding the chest. A swipe
// across the rope drops the stone on its head, and the hero, let go by the
// key pin, walks past to the chest, where the host's battle starts. Pulled
// with the goblin alive, the pin lets the goblin reach the hero and strike
// him down.
class PackagedLevel3 : public PackagedLevels {
protected:
    GameObject* root = nullptr;
    GameObject* stone = nullptr;
    EnemyBase* goblin = nullptr;

    void SetUp() override {
        PackagedLevels::SetUp();
        auto level = load("Prefab/MiniGame/level_03");
        ASSERT_TRUE(level);
        makeScene(false);
        // One frame for the scene before the level exists and one for the level before the
        // handover, so that both have run before play begins.
        steps(1);
        root = &instantiate(*level->root);
        steps(1);
        handOver(root);
        ASSERT_EQ(gm->gameState, GAMESTATE::PLAYING);
        Transform* s = root->transform().find("FallingStone");
        Transform* e = root->transform().find("Enemy");
        ASSERT_TRUE(s && e);
        stone = &s->gameObject();
        goblin = e->gameObject().getComponent<EnemyMelee>();
        ASSERT_TRUE(goblin);
    }
    // Frames until the state leaves PLAYING, at most 10 s.
    void playOut() {
        // On a timeout this simply returns with the state still PLAYING, so the caller has to
        // check the state itself.
        for (int i = 0; i < 500 && gm->gameState == GAMESTATE::PLAYING; ++i) steps(1);
    }
};

// The first touch of the chest starts the battle (9103), which the host
// wins a second later (9104); the chest comes back, the hero walks to it
// again and the second touch opens it: 9105 0.4 s on, no 9101 for this win.
TEST_F(PackagedLevel3, ASwipeAcrossTheRopeDropsTheStoneOnTheGoblinThenTheBattleOpensTheChest) {
    const float hung = stone->transform().position().y;
    run(1);
    EXPECT_NEAR(stone->transform().position().y, hung, 0.02f) << "the rope holds the stone";
    EXPECT_EQ(goblin->_charStage, EnemyBase::CHAR_STATE::PLAYING);
    EXPECT_TRUE(gm->canUseTrail);
    auto* level = root->getComponent<MapLevelManager>();
    // The level starts with a battle pending and the chest shut, which is why the first touch of
    // the chest leads to the battle and not to a win.
    EXPECT_TRUE(level->hasBattleEvent);
    EXPECT_FALSE(level->canOpenChest);

    press({0.5f, 1.3f});
    // Three stretches at a height of 1.3, from x = 0.5 to 1.5, between the stone and its support;
    // the rope is cut by whichever stretch crosses it.
    for (float x : {0.8f, 1.2f, 1.5f}) hold({x, 1.3f});
    release();
    EXPECT_TRUE(log.contains("pinpull: cut Rope0"));
    run(0.5);
    EXPECT_EQ(goblin->_charStage, EnemyBase::CHAR_STATE::DIE) << "the stone fell on its head";
    EXPECT_TRUE(log.contains("pinpull: enemy dies Enemy"));
    EXPECT_LT(stone->transform().position().y, -0.9f);
    EXPECT_EQ(gm->enemyKill, 1);

    // Pulls the key pin, now that the goblin is dead, and so lets the hero go.
    tap({0, -0.3f});
    Transform* zone = root->transform().find("AllContent/Lava/BattleEvent");
    ASSERT_NE(zone, nullptr);
    int answered = -1, opened = -1;
    std::vector<int> touches;
    // At most 1500 frames, which is 30 s at 50 frames a second. The host's part is played here: a
    // 9103 logged at frame 310, say, sets answered to 360, and the battle end is sent when that
    // frame has run. Stepping one frame at a time makes sure the equality test is met, and the
    // answered < 0 guard keeps the old 9103 from being read again.
    for (int i = 0; i < 1500 && opened < 0; ++i) {
        const bool wasWin = gm->gameState == GAMESTATE::WIN;
        steps(1);
        // Notes only the frame in which the state turns to WIN. The touch that starts the battle
        // does not win, so exactly one entry is expected.
        if (!wasWin && gm->gameState == GAMESTATE::WIN) touches.push_back(frame_);
        for (const std::string& e : hostEvents) {
            if (e.rfind("9103@", 0) == 0 && answered < 0) answered = std::stoi(e.substr(5)) + 50;
            if (e.rfind("9105@", 0) == 0) opened = std::stoi(e.substr(5));
        }
        if (frame_ == answered) ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
    }
    ASSERT_GE(answered, 0) << "no battle";
    ASSERT_GE(opened, 0) << "the chest never opened";
    ASSERT_EQ(touches.size(), 1u);
    // 0.4 s is 20 frames, with one frame of slack.
    EXPECT_NEAR(opened - touches[0], 20, 1) << "0.4 s after the touch that opened it";
    EXPECT_TRUE(log.contains("pinpull: chest opens"));
    EXPECT_FALSE(zone->gameObject().activeSelf()) << "the battle zone goes after the battle";
    EXPECT_NE(PlayerManager::Instance()->pState, PlayerManager::P_STATE::DIE);
    // Two more seconds give any late event time to arrive before the list is checked to hold
    // exactly two.
    run(2);
    ASSERT_EQ(hostEvents.size(), 2u);
    EXPECT_EQ(hostEvents[0].substr(0, 4), "9103");
    EXPECT_EQ(hostEvents[1].substr(0, 4), "9105");
}

TEST_F(PackagedLevel3, PullingThePinWhileTheGoblinLivesLosesTheHero) {
    run(0.5);
    tap({0, -0.3f});
    playOut();
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    EXPECT_TRUE(log.contains("chem chet player")) << "the goblin's strike";
    EXPECT_EQ(goblin->_charStage, EnemyBase::CHAR_STATE::PLAYING);
    EXPECT_FALSE(log.contains("pinpull: cut"));
    // The host hears of the loss some time after the state changes, so the events are read only
    // after this wait.
    run(1.5);
    ASSERT_EQ(hostEvents.size(), 1u) << "no battle for a hero struck down on the way";
    EXPECT_EQ(hostEvents[0].substr(0, 7), "9101(0)");
}

} // namespace
} // namespace zq::minigame::test
