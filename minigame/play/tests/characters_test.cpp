/*
 * Checks how hero, enemies and hostage see, strike and kill one another, and how those deaths and
 * rescues decide the level. The fixture lays a floor, puts the hero at x 2 and wires enemies with
 * layer masks and check points; a test places its characters, begins the level and steps until
 * contact. Blows are landed either by calling Event with the clip's event name or by adding a
 * timed event to the clip. Results are read from the game state, the playing animation and the
 * events recorded for the host.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/characters.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/player_manager.h"
#include "platform/media/skeleton_graphic.h"

namespace zq::minigame::test {
namespace {

// Layer numbers, not masks: a mask needs 1 << n, as in the enemy setup below.
constexpr int kMap = 10, kPlayer = 13, kEnemy = 15, kHostage = 16;

// A weightless KILL level on a floor (layer 10, top at y -0.5): the hero at
// x 2, enemies and the hostage placed by the tests.
class CharactersTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;
    PlayerManager* hero = nullptr;

    SkeletonGraphic& skin(GameObject& g) { return characterSkin(g); }
    void SetUp() override {
        PlayTest::SetUp();
        makeScene(false);
        root = &level("level", QUEST_TYPE::KILL);
        lvl = root->getComponent<MapLevelManager>();
        GameObject& floor = GameObject::create("floor", &root->transform());
        floor.setLayer(kMap);
        floor.transform().setPosition({0, -1, 0});
        floor.addComponent<BoxCollider2D>().setSize({20, 1});
        hero = &makeHero(*root, {2, 0}, 0);
        hero->gameObject().setLayer(kPlayer);
    }
    void begin() {
        // One step before the level is handed over and one after, so enemies made beforehand are
        // in lstAllEnemies when the test goes on.
        steps(1);
        handOver(root);
        steps(1);
    }
    EnemyBase& enemy(EnemyBase& e, Vector2 at) {
        GameObject& g = e.gameObject();
        g.setLayer(kEnemy);
        g.transform().setPosition({at.x, at.y, 0});
        auto& rig = g.addComponent<Rigidbody2D>();
        rig.setGravityScale(0);
        g.addComponent<BoxCollider2D>().setSize({0.5f, 1});
        e.rig = &rig;
        e.saPlayer = &skin(g);
        e.moveSpeed = 1.2f;
        // Sight also takes in layer 12, where the pin test puts its pin, while lmPlayer leaves it
        // out: a pin can block the view without being a target.
        e.lmColl = (1 << kPlayer) | (1 << kHostage) | (1 << 12);
        e.lmPlayer = (1 << kPlayer) | (1 << kHostage);
        e.lmMapObject = 1 << kMap;
        e.center = checkPoint(g, "center", {0, 0});
        // Sight reaches 3 to each side and the attack 0.7. An enemy at x -1 sees as far as the
        // hero's centre at 2; one at 1.4 strikes as far as 2.1, just past it.
        e.left = checkPoint(g, "left", {-3, 0});
        e.right = checkPoint(g, "right", {3, 0});
        // The box is 1 high, so at y 0 its bottom rests on the floor's top at -0.5, and this point
        // lies 0.05 inside the floor.
        e.ground = checkPoint(g, "ground", {0, -0.55f});
        e.leftAttack = checkPoint(g, "leftAttack", {-0.7f, 0});
        e.rightAttack = checkPoint(g, "rightAttack", {0.7f, 0});
        GameObject& skull = GameObject::create("skull", &g.transform());
        skull.setActive(false);
        e.skull = &skull;
        return e;
    }
    template <class E>
    E& make(const std::string& name, Vector2 at) {
        // Made under the level's root, so the enemy belongs to the level handed over in begin.
        GameObject& g = GameObject::create(name, &root->transform());
        auto& e = g.addComponent<E>();
        enemy(e, at);
        return e;
    }
};

TEST_F(CharactersTest, AMeleeEnemyTurnsToTheHeroItSeesAndWalksToIt) {
    EnemyMelee& e = make<EnemyMelee>("melee", {-1, 0});
    begin();
    ASSERT_EQ(lvl->lstAllEnemies.size(), 1u);
    steps(2);
    EXPECT_EQ(e.target.get(), &hero->gameObject());
    EXPECT_TRUE(e._isCanMoveToTarget);
    EXPECT_TRUE(e.FacingRight());
    // The pursuit runs at the moveSpeed given in the setup, and positive x leads to the hero.
    EXPECT_FLOAT_EQ(e.rig->velocity().x, 1.2f);
    EXPECT_EQ(e.BodyAnimation(), "run");
}

TEST_F(CharactersTest, APinTaggedColliderIsNoTargetAndKeepsThePursuit) {
    EnemyMelee& e = make<EnemyMelee>("melee", {-1, 0});
    begin();
    steps(2);
    ASSERT_TRUE(e._isCanMoveToTarget);
    // Stands between the enemy at -1 and the hero at 2, once the pursuit is already under way.
    StickBarrier& p = pin(*root, "pin", {0.5f, 0}, StickBarrier::MOVETYPE::UP, false, {0.2f, 2});
    p.gameObject().setLayer(12);
    steps(2);
    EXPECT_TRUE(e._isCanMoveToTarget) << "a pin hides the hero but clears nothing";
}

TEST_F(CharactersTest, AMeleeStrikeKillsTheHeroWithoutSwordAndTheLevelIsLost) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    begin();
    steps(2);
    EXPECT_EQ(e.BodyAnimation(), "attack");
    EXPECT_TRUE(log.contains("Pre attack"));
    const int struck = frame_;
    // Lands the blow by hand, so the frame count to the host's event starts exactly here.
    e.Event("hit");
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    EXPECT_TRUE(log.contains("chem chet player"));
    run(1.2);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 8), "9101(0)@");
    // The first eight characters are "9101(0)@", the rest is the frame. 0.1 s plus 1 s at 50
    // frames a second gives 55 frames.
    EXPECT_NEAR(std::stoi(hostEvents[0].substr(8)) - struck, 55, 1) << "0.1 s to the loss, 1 s to the host";
}

// The strike lands by the attack clip's own event, 0.4 s in;
// the hero's sword blow likewise, by the event named after its attack clip.
TEST_F(CharactersTest, TheClipsEventsLandTheBlows) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    // The asset is handed out as const; the cast lets the test add the event before the level
    // begins and the clip plays.
    std::const_pointer_cast<SkeletonData>(e.saPlayer->skeletonDataAsset())->events["attack"] = {{"hit", 0.4f}};
    begin();
    steps(2);
    ASSERT_EQ(e.BodyAnimation(), "attack");
    // Checked on both sides of the event: about 0.2 s into the clip the hero still lives, and
    // after another 0.3 s the mark at 0.4 s has passed.
    run(0.2);
    EXPECT_NE(hero->pState, PlayerManager::P_STATE::DIE);
    run(0.3);
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
}

TEST_F(CharactersTest, TheSwordedHerosAttackEventKillsTheEnemy) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    // The hero's blow is tied to an event with the same name as its attack clip, here 0.2 s in.
    std::const_pointer_cast<SkeletonData>(hero->saPlayer->skeletonDataAsset())->events["attack"] = {{"attack", 0.2f}};
    hero->isTakeSword = true;
    begin();
    steps(2);
    ASSERT_EQ(hero->BodyAnimation(), "attack");
    run(0.3);
    EXPECT_EQ(e._charStage, EnemyBase::CHAR_STATE::DIE);
}

TEST_F(CharactersTest, AStrikeAfterTheWinChangesNothing) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    begin();
    steps(2);
    // With the level already won, a strike that was under way must neither kill the hero nor turn
    // the win into a loss.
    gm->gameState = GAMESTATE::WIN;
    e.Event("hit");
    EXPECT_EQ(gm->gameState, GAMESTATE::WIN);
    EXPECT_NE(hero->pState, PlayerManager::P_STATE::DIE);
}

TEST_F(CharactersTest, TheSwordedHeroStrikesFirstAndTheLastEnemyOfAKillLevelWins) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    // The same distance at which an unarmed hero is struck; the sword makes the hero attack first.
    hero->isTakeSword = true;
    begin();
    steps(2);
    EXPECT_EQ(hero->BodyAnimation(), "attack");
    EXPECT_EQ(hero->enBase.get(), &e);
    // The enemy in enBase takes the blow: it dies, shows its skull, is counted and leaves the
    // level's list, which is now empty.
    hero->Event("attack");
    EXPECT_EQ(e._charStage, EnemyBase::CHAR_STATE::DIE);
    EXPECT_TRUE(e.skull->activeSelf());
    EXPECT_EQ(gm->enemyKill, 1);
    EXPECT_TRUE(lvl->lstAllEnemies.empty());
    EXPECT_EQ(gm->gameState, GAMESTATE::PLAYING) << "the win display, not the state";
    // The result is in after 2.6 s and the host has been told by 3.7 s; "9101(1)@" marks a win
    // where a loss has "9101(0)@".
    run(2.6);
    EXPECT_TRUE(lvl->hasResult);
    run(1.1);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 8), "9101(1)@");
}

TEST_F(CharactersTest, TheAttacksIdleDoesNotStandADeadHeroUp) {
    EnemyMelee& e = make<EnemyMelee>("melee", {1.4f, 0});
    hero->isTakeSword = true;
    begin();
    steps(2);
    (void)e;
    // Dies in the middle of its own attack. The return to idle that follows an attack must not
    // replace the "lose" pose, even 1.2 s later.
    hero->OnPlayerDie(true);
    run(1.2);
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(hero->BodyAnimation(), "lose");
}

TEST_F(CharactersTest, ARangedEnemyShootsAndTheArrowKillsAnotherEnemy) {
    GameObject& pools = GameObject::create("Pools");
    auto arrow = GameObject::createTemplate("arrow");
    // The arrow's tag and trigger collider are set on the template, so the arrows made from it
    // carry them too.
    arrow->setTag("arrow");
    arrow->addComponent<Rigidbody2D>().setGravityScale(0);
    auto& ab = arrow->addComponent<BoxCollider2D>();
    ab.setSize({0.3f, 0.05f});
    ab.setIsTrigger(true);
    arrow->addComponent<SpriteRenderer>().size = {0.3f, 0.05f};
    auto& mgr = pools.addComponent<ObjectPoolerManager>();
    mgr.arrowPrefab = arrow;
    // Empties the pools first, so that Init builds them from the arrow template set above.
    mgr.arrowPooler.reset();
    mgr.AllPool.clear();
    mgr.effectWaterFirePooler.reset();
    mgr.effectDestroyPooler.reset();
    mgr.Init();
    EnemyRange& shooter = make<EnemyRange>("range", {-0.5f, 0});
    // Waits at y 3, out of the line of fire, until the shooter has turned to the hero and begun
    // its attack.
    EnemyMonster& victim = make<EnemyMonster>("victim", {1, 3});
    victim.lmMapObject = 0; // it floats: never watches
    begin();
    steps(2);
    EXPECT_EQ(shooter.BodyAnimation(), "attack") << "it shoots from where it stands";
    EXPECT_TRUE(shooter.FacingRight());
    // Now between the shooter at -0.5 and the hero at 2. The victim's near edge is at 0.75, so
    // even from the shooter's centre an arrow at 4 units a second needs about 0.31 s, within the
    // 0.5 s run.
    victim.transform().setPosition({1, 0, 0});
    // A body that has fallen asleep must be woken after being moved by its transform, so that the
    // arrow's contact is noticed.
    victim.rig->WakeUp();
    shooter.Event("shoot");
    run(0.5);
    EXPECT_EQ(victim._charStage, EnemyBase::CHAR_STATE::DIE);
    EXPECT_FALSE(mgr.arrowPooler->CheckPoolerObjectActive()) << "the arrow went with the kill";
}

TEST_F(CharactersTest, ArrowsLeavingEveryViewGoBackToTheirPool) {
    GameObject& pools = GameObject::create("Pools");
    auto arrow = GameObject::createTemplate("arrow");
    arrow->setTag("arrow");
    arrow->addComponent<Rigidbody2D>().setGravityScale(0);
    arrow->addComponent<BoxCollider2D>().setSize({0.3f, 0.05f});
    arrow->addComponent<SpriteRenderer>().size = {0.3f, 0.05f};
    auto& mgr = pools.addComponent<ObjectPoolerManager>();
    mgr.arrowPrefab = arrow;
    mgr.arrowPooler.reset();
    mgr.AllPool.clear();
    mgr.Init();
    hero->transform().setPosition({-10, 0, 0}); // out of the way: nothing stops the arrows
    EnemyRange& shooter = make<EnemyRange>("range", {-0.5f, 0});
    begin();
    for (int shot = 0; shot < 8; ++shot) {
        // The hero is far out of sight, so the attack is started by hand before each shot.
        shooter.PlayAnim(shooter.str_Att, false);
        shooter.Event("shoot");
        run(1.5); // 6 units at 4 a second: out of the view
    }
    EXPECT_FALSE(mgr.arrowPooler->CheckPoolerObjectActive());
    // Eight shots exceed the five pooled arrows, so arrows must return and be reused; a pool that
    // had grown would show a larger size.
    EXPECT_EQ(mgr.arrowPooler->PooledObjects.size(), 5u) << "the five made at first serve every shot";
}

TEST_F(CharactersTest, ARangedEnemyWithoutPoolsShootsNothingWithOneWarning) {
    // No pool manager is made here, so the shot has nowhere to draw an arrow from and must end in
    // a warning, not a crash.
    EnemyRange& shooter = make<EnemyRange>("range", {-0.5f, 0});
    begin();
    steps(2);
    ASSERT_EQ(shooter.BodyAnimation(), "attack");
    shooter.Event("shoot");
    EXPECT_TRUE(log.contains("has no arrow pool to shoot from"));
}

TEST_F(CharactersTest, AStoneOnAnEnemysHeadKillsItAndCounts) {
    // At x -3 its sight ends at 0, short of the hero at 2, so only the stone can decide this test.
    EnemyMonster& e = make<EnemyMonster>("monster", {-3, 0});
    GameObject& head = GameObject::create("head", &e.transform());
    head.transform().setLocalPosition({0, 0.6f, 0});
    auto& hb = head.addComponent<BoxCollider2D>();
    hb.setSize({0.3f, 0.2f});
    hb.setIsTrigger(true);
    head.addComponent<HeadEnemy>().enemyBase = &e;
    e.head = &head;
    begin();
    GameObject& stone = GameObject::create("rock", &root->transform());
    stone.setTag("Tag_Stone");
    // Placed right on the head's trigger, and weightless so that it stays there; the overlap alone
    // has to kill.
    stone.transform().setPosition({-3, 0.6f, 0});
    stone.addComponent<Rigidbody2D>().setGravityScale(0);
    stone.addComponent<CircleCollider2D>().setRadius(0.1f);
    steps(2);
    EXPECT_EQ(e._charStage, EnemyBase::CHAR_STATE::DIE);
    // The head goes inactive with the death, so it can't be struck again.
    EXPECT_FALSE(head.activeSelf());
    EXPECT_EQ(gm->enemyKill, 1);
}

// Adds a hostage at x 4 to the same level and begins it during setup, so these tests start with
// the level running. The hostage's collider is a trigger, which lets a hero, lava or an enemy's
// strike reach it without pushing it.
class HostageTest : public CharactersTest {
protected:
    HostageManager* hostage = nullptr;
    GameObject* hearts = nullptr;
    void SetUp() override {
        CharactersTest::SetUp();
        GameObject& g = GameObject::create(HostageManager::kName, &root->transform());
        g.setLayer(kHostage);
        g.transform().setPosition({4, 0, 0});
        g.addComponent<Rigidbody2D>().setGravityScale(0);
        auto& box = g.addComponent<BoxCollider2D>();
        box.setSize({0.5f, 1});
        box.setIsTrigger(true);
        hostage = &g.addComponent<HostageManager>();
        hostage->saPlayer = &skin(g);
        hearts = &GameObject::create("hearts", &g.transform());
        hearts->setActive(false);
        hostage->pheart = hearts;
        // Replaces the KILL quest before the level begins, so that saving the hostage is what
        // wins.
        lvl->questType = QUEST_TYPE::SAVE_HOSTAGE;
        begin();
    }
};

TEST_F(HostageTest, TheHerosTouchSavesTheHostage) {
    EXPECT_LT(hostage->saPlayer->transform().localScale().x, 0) << "faces the hero on its left";
    // The hostage's box spans 3.75 to 4.25, so the hero's centre at 3.8 lies inside it and counts
    // as a touch.
    hero->transform().setPosition({3.8f, 0, 0});
    hero->_rig2D->WakeUp();
    steps(2);
    EXPECT_EQ(gm->gameState, GAMESTATE::WIN);
    EXPECT_EQ(hero->BodyAnimation(), "open");
    // The hostage's joy comes in stages: hearts and "win" by 0.4 s, "win2" by 1 s. The hero's own
    // pose is checked at 4.5 s.
    run(0.4);
    EXPECT_TRUE(hearts->activeSelf());
    EXPECT_EQ(hostage->BodyAnimation(), "win");
    run(0.6);
    EXPECT_EQ(hostage->BodyAnimation(), "win2");
    run(3.5);
    EXPECT_EQ(hero->BodyAnimation(), "win2") << "the hero's pose on a SAVE_HOSTAGE level";
    EXPECT_TRUE(lvl->hasResult);
}

TEST_F(HostageTest, LavaOnTheHostageLosesHostageAndHero) {
    GameObject& l = GameObject::create("lava", &root->transform());
    l.setTag("Trap_Lava");
    l.transform().setPosition({4, 0, 0});
    l.addComponent<Rigidbody2D>().setGravityScale(0);
    l.addComponent<CircleCollider2D>().setRadius(0.1f);
    steps(2);
    // The hero stands two units away from the lava and still dies: losing the hostage takes the
    // hero along.
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(hostage->BodyAnimation(), "lose");
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    run(1.3);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].substr(0, 8), "9101(0)@");
}

TEST_F(HostageTest, AMeleeStrikeOnTheHostageLosesAtOnce) {
    // Moves the hero well away, so the hostage is the one in reach. From 4.8 the enemy's left
    // attack point is at 4.1, inside the hostage's box.
    hero->transform().setPosition({-4, 0, 0});
    EnemyMelee& e = make<EnemyMelee>("melee", {4.8f, 0});
    steps(3);
    ASSERT_EQ(e.BodyAnimation(), "attack");
    e.Event("hit");
    EXPECT_EQ(hostage->_charStage, CharsBase::CHAR_STATE::DIE);
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    EXPECT_TRUE(lvl->hasResult) << "the hostage's death decides at once";
}

} // namespace
} // namespace zq::minigame::test
