/*
 * Checks what the hero's contact with a chest does in an OPEN_CHEST level, with or without a
 * battle before it, and what lava does to the chest. The two touch tests set up the scene with
 * build(), bring chest and hero together with touch(), then step frames and compare the game
 * state, the clips and the events recorded for the host. A recorded event ends in "@" and a frame
 * number, so a test can measure a delay as well as an order. The last test calls Chest::PlayAnim
 * directly and needs no contact.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/chest.h"
#include "minigame/play/player_manager.h"
#include "platform/media/skeleton_graphic.h"

namespace zq::minigame::test {
namespace {

// An OPEN_CHEST level with a hero resting on nothing (no gravity) and the
// chest under its battle path, away from the hero until moved onto it.
class ChestTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;
    PlayerManager* hero = nullptr;
    Chest* chest = nullptr;
    SkeletonGraphic* chestSkin = nullptr;
    GameObject* gems = nullptr;

    // Ends with the level handed over and one more frame played, so a test can act at once. The
    // flag sets two opposite switches: with a battle hasBattleEvent is true and canOpenChest
    // false, without one the first contact may open the chest.
    void build(bool battle) {
        makeScene(false);
        root = &GameObject::create("level_03");
        lvl = &root->addComponent<MapLevelManager>();
        lvl->questType = QUEST_TYPE::OPEN_CHEST;
        lvl->hasBattleEvent = battle;
        lvl->canOpenChest = !battle;
        GameObject& all = GameObject::create("AllContent", &root->transform());
        GameObject& diamonds = GameObject::create("Diamonds", &all.transform());
        GameObject& c = GameObject::create("Chest", &diamonds.transform());
        c.transform().setPosition({2, 0, 0});
        auto& cbody = c.addComponent<Rigidbody2D>();
        // A kinematic trigger stays where it is put and reports an overlap without pushing the
        // hero away.
        cbody.setBodyType(RigidbodyType2D::Kinematic);
        auto& cbox = c.addComponent<BoxCollider2D>();
        cbox.setSize({0.5f, 0.5f});
        cbox.setIsTrigger(true);
        chestSkin = &characterSkin(c);
        chest = &c.addComponent<Chest>();
        chest->saChest = chestSkin;
        GameObject& enemy = GameObject::create("Enemy", &diamonds.transform());
        enemy.setActive(false);
        GameObject::create("Open_gebulin", &diamonds.transform()).setActive(false);

        hero = &makeHero(*root, {0, 0}, 0);
        gems = &GameObject::create("SpawnGems", &root->transform());
        gems->setActive(false);
        steps(1);
        handOver(root);
        steps(1);
    }
    // Moves the chest, because nothing here makes the hero walk. The resting hero's body has to be
    // woken or it would miss the overlap, and the contact shows only after a following step.
    void touch() {
        chest->gameObject().transform().setPosition(hero->transform().position());
        hero->_rig2D->WakeUp();
    }
};

TEST_F(ChestTest, WithoutABattleTheTouchWinsAtOnceAndTheHerosPoseDecides) {
    build(false);
    touch();
    steps(2);
    EXPECT_EQ(gm->gameState, GAMESTATE::WIN);
    EXPECT_EQ(hero->BodyAnimation(), "open");
    run(0.2);
    ASSERT_TRUE(chestSkin->AnimationState().GetCurrent(0));
    EXPECT_EQ(chestSkin->AnimationState().GetCurrent(0)->animation, "open");
    // The result is checked about 4.7 s after the touch (2 frames, 0.2 s and 4.5 s). The host
    // hears of it 1 s after the decision, hence the further 1.1 s below.
    run(4.5);
    EXPECT_TRUE(lvl->hasResult);
    run(1.1);
    EXPECT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 8), "9101(1)@") << "no 9105 without a battle";
    EXPECT_FALSE(gems->activeSelf());
}

TEST_F(ChestTest, WithABattleTheFirstTouchFightsAndTheNextOpensThen9105) {
    build(true);
    touch();
    steps(2);
    EXPECT_TRUE(lvl->triggerBattleEvent);
    EXPECT_EQ(gm->gameState, GAMESTATE::PLAYING) << "the chest stays shut";
    run(2);
    EXPECT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 5), "9103@");
    EXPECT_FALSE(chest->gameObject().activeSelf());
    // Stands in for the host's answer to 9103. Until it comes the chest is hidden; 1.6 s after it
    // the chest is back and may be opened.
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
    run(1.6);
    EXPECT_TRUE(chest->gameObject().activeSelf());
    EXPECT_TRUE(lvl->canOpenChest);
    // Drops the 9103 checked above, so that the size check below counts only what the second touch
    // sends.
    hostEvents.clear();
    // Taken before the touch as the zero point: at 0.02 s a frame, 0.4 s is 20 frames.
    const int touched = frame_;
    touch();
    steps(1);
    EXPECT_EQ(gm->gameState, GAMESTATE::WIN);
    run(1);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 5), "9105@");
    EXPECT_NEAR(std::stoi(hostEvents[0].substr(5)) - touched, 20, 2) << "0.4 s after the touch";
    EXPECT_TRUE(gems->activeSelf());
    run(3);
    EXPECT_EQ(hero->BodyAnimation(), "win") << "the looping win clip once open";
    EXPECT_FALSE(lvl->hasResult) << "a battle level's chest wins without a result of the level";
}

TEST_F(ChestTest, LavaDestroysTheChestAndTheHeroButAfterADeathOnlyMarksIt) {
    for (bool deadFirst : {false, true}) {
        SCOPED_TRACE(deadFirst);
        build(false);
        if (deadFirst) hero->OnPlayerDie(true);
        GameObject& lava = GameObject::create("lava");
        lava.setTag("Trap_Lava");
        lava.transform().setPosition({2, 0, 0});
        // Without gravity the lava stays on the chest at (2, 0), well away from the hero at the
        // origin, so the hero dies through the chest and not by touching lava.
        lava.addComponent<Rigidbody2D>().setGravityScale(0);
        lava.addComponent<CircleCollider2D>().setRadius(0.1f);
        steps(2);
        EXPECT_TRUE(chest->hasDetect);
        EXPECT_EQ(chest->gameObject().activeSelf(), deadFirst);
        EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
        EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
        // Clears the scene between the passes, or the second build() would run beside the first
        // pass's chest, hero and lava.
        for (GameObject* g : engine->scenes().activeScene().rootGameObjects()) destroyImmediate(*g);
    }
}

// A clip the chest's skeleton already plays on track 0 is not restarted;
// another one replaces it; no skeleton, nothing.
TEST_F(ChestTest, PlayAnimStartsOnlyAClipNotPlaying) {
    build(false);
    Chest::PlayAnim(chestSkin, "idle", true);
    auto first = chestSkin->AnimationState().GetCurrent(0);
    ASSERT_TRUE(first);
    steps(5);
    // The same clip is asked for with the other loop flag. The entry on the track stays as it was,
    // so loop is still true and the time already played is kept.
    Chest::PlayAnim(chestSkin, "idle", false);
    EXPECT_EQ(chestSkin->AnimationState().GetCurrent(0), first);
    EXPECT_TRUE(first->loop);
    EXPECT_GT(first->trackTime, 0);
    Chest::PlayAnim(chestSkin, "open", false);
    auto second = chestSkin->AnimationState().GetCurrent(0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->animation, "open");
    EXPECT_FALSE(second->loop);
    Chest::PlayAnim(nullptr, "open", false);
}

} // namespace
} // namespace zq::minigame::test
