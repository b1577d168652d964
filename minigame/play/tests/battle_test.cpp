/*
 * Plays the battle of a chest level from the hero's arrival to the chest's return, with the
 * battle's end sent as an event in the host's place. The fixture builds the level's objects under
 * the paths the level looks up, then each test starts the battle and checks what is active at
 * chosen times. Further tests send the end too early or with no battle, lose the game midway, or
 * remove the chest.
 */
#include "minigame/play/tests/play_fixture.h"

#include "platform/media/skeleton_graphic.h"

namespace zq::minigame::test {
namespace {

// A hosted battle level: the chest, the hidden battle enemy (with its
// skeleton), the fog and the battle zone under their named paths.
class BattleTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;
    GameObject *chest = nullptr, *enemy = nullptr, *fog = nullptr, *zone = nullptr;
    SkeletonGraphic* skeleton = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        makeScene(false);
        root = &GameObject::create("level_03");
        auto& l = root->addComponent<MapLevelManager>();
        l.questType = QUEST_TYPE::OPEN_CHEST;
        GameObject& all = GameObject::create("AllContent", &root->transform());
        GameObject& diamonds = GameObject::create("Diamonds", &all.transform());
        GameObject& lava = GameObject::create("Lava", &all.transform());
        chest = &GameObject::create("Chest", &diamonds.transform());
        chest->transform().setPosition({1, -2, 0});
        enemy = &GameObject::create("Enemy", &diamonds.transform());
        skeleton = &GameObject::create("SkeletonAnimation", &enemy->transform()).addComponent<SkeletonGraphic>();
        auto data = std::make_shared<SkeletonData>();
        data->animations = {{"idle", 1}, {"die", 0.8f}};
        skeleton->setSkeletonData(data);
        // Enemy and fog start inactive, so finding them active later proves that the sequence
        // brought them out.
        enemy->setActive(false);
        fog = &GameObject::create("Open_gebulin", &diamonds.transform());
        fog->setActive(false);
        zone = &GameObject::create("BattleEvent", &lava.transform());
        steps(1);
        handOver(root);
        lvl = &l;
    }
    // The hero reached the battle zone.
    void battleBegins() {
        // Starts the battle directly, so no hero has to walk into the zone.
        lvl->triggerBattleEvent = true;
        lvl->ShowBattleEnemy();
    }
};

TEST_F(BattleTest, TheEnemyComesOutAtTheChestAndTheHostHearsOfItAfterOneAndAHalfSeconds) {
    lvl->hasBattleEvent = true;
    const int began = frame_;
    battleBegins();
    run(1.1);
    EXPECT_FALSE(chest->activeSelf());
    EXPECT_TRUE(fog->activeSelf());
    // The enemy is placed 0.15 below the chest, -2 - 0.15 = -2.15, while still inactive.
    EXPECT_EQ(enemy->transform().position(), (Vector3{1, -2.15f, 0}));
    EXPECT_FALSE(enemy->activeSelf());
    run(0.5);
    EXPECT_TRUE(enemy->activeSelf());
    ASSERT_EQ(hostEvents.size(), 1u);
    // A recorded event ends in the frame it arrived on; skipping the five characters of "9103@"
    // leaves that number. At 50 frames a second, 75 frames make 1.5 s.
    const int at = std::stoi(hostEvents[0].substr(5));
    EXPECT_EQ(hostEvents[0].substr(0, 5), "9103@");
    EXPECT_NEAR(at - began, 75, 1) << "1.5 s after the event began";
    run(1.4);
    EXPECT_FALSE(fog->activeSelf());

    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
    run(0.6);
    ASSERT_TRUE(skeleton->AnimationState().GetCurrent(0));
    // The death clip must play once, not loop; the enemy goes and the chest returns within the
    // next second.
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0)->animation, "die");
    EXPECT_FALSE(skeleton->AnimationState().GetCurrent(0)->loop);
    run(1);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_TRUE(chest->activeSelf());
    EXPECT_FALSE(lvl->triggerBattleEvent);
    EXPECT_TRUE(lvl->canOpenChest);
    run(0.5);
    EXPECT_FALSE(zone->activeSelf());
}

TEST_F(BattleTest, AnEarly9104StillRunsTheChestSequenceAndOneWithoutABattleIsIgnored) {
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
    run(3);
    EXPECT_FALSE(lvl->canOpenChest && lvl->triggerBattleEvent);
    EXPECT_TRUE(zone->activeSelf()) << "no battle running: ignored";
    battleBegins();
    // Only 0.2 s in, well before the enemy's entry at 1.5 s, the end event must still lead to the
    // chest's return.
    run(0.2);
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
    run(3);
    EXPECT_TRUE(chest->activeSelf());
    EXPECT_FALSE(lvl->triggerBattleEvent);
    EXPECT_FALSE(zone->activeSelf());
}

TEST_F(BattleTest, ADeathMidBattleStopsTheSequenceWhereItStands) {
    battleBegins();
    run(1.2); // the chest is hidden, the fog out
    // The loss falls between the chest's hiding and the enemy's entry, so the enemy stays inactive
    // and the host hears nothing.
    gm->gameState = GAMESTATE::LOSE;
    run(3);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_FALSE(chest->activeSelf()) << "stays hidden: the second step had run";
    EXPECT_TRUE(fog->activeSelf());
    EXPECT_TRUE(hostEvents.empty());
}

TEST_F(BattleTest, ABattleLevelLackingItsChildrenLogsThePathAndStops) {
    // Without the chest its path can't be resolved, so the battle must stop before telling the
    // host.
    destroyImmediate(*chest);
    battleBegins();
    run(3);
    EXPECT_TRUE(log.contains("AllContent/Diamonds/Chest"));
    EXPECT_TRUE(hostEvents.empty());
}

} // namespace
} // namespace zq::minigame::test
