/*
 * Drives the hero with real physics steps through walking, stopping, jumping, dying, winning and
 * taking the sword. SetUp() puts it on a floor under one key pin; letGo() pulls that pin, and
 * after a short delay the hero walks right by itself. Tests then place pins, blocks or triggers in
 * its way and read its velocity, clip and flags. What the hero does with an obstacle depends on
 * the obstacle's layer, tag and sometimes its name, so these have to match the masks and check
 * points set in SetUp().
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/player_manager.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/physics_material_2d.h"

namespace zq::minigame::test {
namespace {

constexpr int kPins = 12;   // "Ground": pins
constexpr int kMap = 10;    // map objects: ground, stones, blocks
constexpr int kPlayer = 13; // the hero

// A hero standing on a floor (top at y -0.5) in a hosted level, facing right,
// with one key pin far above it that holds it until pulled.
class HeroTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;
    PlayerManager* hero = nullptr;
    StickBarrier* keyPin = nullptr;
    Rigidbody2D* rig = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        makeScene(true);
        root = &level("level", QUEST_TYPE::COLLECT);
        lvl = root->getComponent<MapLevelManager>();
        GameObject& floor = GameObject::create("floor", &root->transform());
        floor.setLayer(kMap);
        floor.transform().setPosition({0, -1, 0});
        auto& floorBox = floor.addComponent<BoxCollider2D>();
        floorBox.setSize({20, 1});
        // A slippery floor, so that the walking speed reads as set.
        auto ice = std::make_shared<PhysicsMaterial2D>();
        // Friction would slow the hero between the moment its velocity is set and the moment a
        // test reads it, and the exact comparisons with 1.5 would fail.
        ice->friction = 0;
        floorBox.setSharedMaterial(ice);
        keyPin = &pin(*root, "key", {-2, 3}, StickBarrier::MOVETYPE::UP, true, {0.2f, 0.2f});
        keyPin->gameObject().setLayer(kPins);

        hero = &makeHero(*root, {-2, 0}, 1);
        GameObject& h = hero->gameObject();
        h.setLayer(kPlayer);
        rig = hero->_rig2D.get();
        rig->setConstraints(kFreezeRotation);
        hero->moveSpeed = 1.5f;
        // The masks are bit sets, not layer numbers: layer 12 becomes 4096 and layer 10 becomes
        // 1024.
        hero->lmColl = 1 << kPins;
        hero->lmMapObject = 1 << kMap;
        hero->body = checkPoint(h, "body", {0, 0});
        hero->ground = checkPoint(h, "ground", {0, -0.45f});
        // The side points sit at the hero's middle and the jump points 0.4 below it. A low block
        // is thus met by the jump point alone, while a tall pin reaches the side point.
        hero->leftCheckStick = checkPoint(h, "leftCheck", {-0.6f, 0});
        hero->rightCheckStick = checkPoint(h, "rightCheck", {0.6f, 0});
        hero->leftJump = checkPoint(h, "leftJump", {-0.6f, -0.4f});
        hero->rightJump = checkPoint(h, "rightJump", {0.6f, -0.4f});
        // Has to come before the handover: a level that starts with an empty key pin list never
        // lets the hero walk.
        lvl->GatherKeyPins();
        steps(1);
        handOver(root);
        steps(5); // the hero settles on the floor
    }
    std::string body() const { return hero->BodyAnimation(); }
    // Pulls the key pin (up and out of the view): the hero is let go.
    void letGo() {
        tap({-2, 3});
        // Gives the pin at most 200 frames, or 4 s, to leave the list. The assertion ends only
        // this helper, not the test that called it, so a failure here is followed by further ones
        // there.
        for (int i = 0; i < 200 && !lvl->lstAllStick.empty(); ++i) steps(1);
        ASSERT_TRUE(lvl->lstAllStick.empty());
    }
    // Without a body of its own the block is a fixed obstacle. Callers turn it into a trigger or
    // add a body where the test needs one.
    GameObject& block(const char* name, const char* tag, Vector2 at, Vector2 size, int layer) {
        GameObject& g = GameObject::create(name, &root->transform());
        g.setTag(tag);
        g.setLayer(layer);
        g.transform().setPosition({at.x, at.y, 0});
        g.addComponent<BoxCollider2D>().setSize(size);
        return g;
    }
    // A sword on the hero's way, the hero let go: two seconds on it has taken it.
    GameObject& takeSword() {
        GameObject& s = block("Sword", "Sword", {-1.2f, 0}, {0.2f, 0.6f}, 20);
        s.getComponent<BoxCollider2D>()->setIsTrigger(true);
        auto& sword = s.addComponent<Sword>();
        sword.rig2d = &s.addComponent<Rigidbody2D>();
        sword.rig2d->setGravityScale(0);
        letGo();
        // Enough time: after the 0.25 s delay the 0.8 units to the sword take about 0.53 s at a
        // speed of 1.5.
        run(2);
        return s;
    }
};

TEST_F(HeroTest, TheHeroWalksAQuarterSecondAfterTheLastKeyPin) {
    EXPECT_TRUE(gm->playerMove);
    EXPECT_EQ(gm->gTargetFollow.get(), &hero->gameObject());
    EXPECT_EQ(body(), "idle");
    run(1);
    EXPECT_FALSE(hero->beginMove) << "held while a key pin is in";
    letGo();
    // letGo() returns in the frame that finds the list empty, so the delay is counted from here.
    // 0.25 s is 12.5 frames of 0.02 s, which makes the 13th frame the first one past it.
    const int freed = frame_;
    while (!hero->beginMove && frame_ < freed + 40) steps(1);
    EXPECT_NEAR(frame_ - freed, 13, 1) << "0.25 s on";
    EXPECT_TRUE(hero->isMoveRight);
    steps(2);
    EXPECT_FLOAT_EQ(rig->velocity().x, 1.5f);
    EXPECT_EQ(body(), "move");
}

TEST_F(HeroTest, APinInFrontStopsTheHeroAndItsPullLetsItWalkOnAtOnce) {
    // The pin spans x -1.1 to -0.9 and y -0.2 to 1.2, so the right check point, 0.6 ahead at the
    // hero's middle, meets it when the hero is near x -1.7.
    StickBarrier& wall = pin(*root, "wall", {-1, 0.5f}, StickBarrier::MOVETYPE::UP, false, {0.2f, 1.4f});
    wall.gameObject().setLayer(kPins);
    steps(1);
    letGo();
    run(2);
    // beginMove stays true while the pin blocks the way; only the velocity drops to 0. That is why
    // the hero needs no new delay once the pin is gone.
    EXPECT_TRUE(hero->beginMove);
    EXPECT_NEAR(rig->velocity().x, 0, 1e-4f);
    EXPECT_EQ(body(), "idle");
    EXPECT_LT(hero->transform().position().x, -1.3f);
    tap({-1, 0.5f});
    run(1.5); // the pin slides up and out
    EXPECT_FLOAT_EQ(rig->velocity().x, 1.5f) << "no new delay";
    EXPECT_EQ(body(), "move");
}

TEST_F(HeroTest, BlocksAndStonesMakeTheHeroJumpButAFallingStoneDoesNot) {
    // The rock and the falling stone have the same tag and differ only in name, so the name has to
    // decide between them.
    struct Case {
        const char* name;
        const char* tag;
        bool jumps;
    } cases[] = {{"block", "Chan", true}, {"rock", "Tag_Stone", true}, {"FallingStone", "Tag_Stone", false},
                 {"wall", "Wall_Bottom", false}};
    letGo();
    run(0.3);
    ASSERT_TRUE(hero->beginMove);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = hero->transform().position().x;
        // Spans y -0.45 to -0.15 and begins 0.45 ahead of the hero: the jump point at -0.4 is
        // inside it, while the side point at the hero's middle passes above.
        GameObject& obstacle = block(c.name, c.tag, {x + 0.5f, -0.3f}, {0.1f, 0.3f}, kMap);
        // A jump is refused while this flag is set, so it is cleared in case an earlier jump left
        // it on.
        hero->isJump = false;
        bool jumped = false;
        for (int i = 0; i < 3 && !jumped; ++i) {
            steps(1);
            jumped = hero->isJump && rig->velocity().y > 3;
        }
        EXPECT_EQ(jumped, c.jumps);
        if (jumped) {
            // The jump sets 4 upward and one step of gravity has already worked on it: 4 - 9.81 *
            // 0.02 is about 3.8.
            EXPECT_NEAR(rig->velocity().y, 4 - 9.81f * 0.02f, 0.05f);
        }
        destroyImmediate(obstacle);
        // Time to land before the next obstacle: a jump at 4 lasts about 2 * 4 / 9.81, or 0.82 s.
        run(1.5);
    }
}

TEST_F(HeroTest, AJumpIsOneUnitForwardAndFourUpOnce) {
    hero->HeroJump();
    EXPECT_EQ(rig->velocity(), (Vector2{1, 4}));
    // Clearing the velocity makes a refused jump visible, since a second jump would set it to (1,
    // 4) again.
    rig->setVelocity({0, 0});
    hero->HeroJump();
    EXPECT_EQ(rig->velocity(), (Vector2{0, 0})) << "already jumping";
    hero->isJump = false;
    // The sign of the skin's x scale is the facing, and the jump takes its forward direction from
    // it.
    hero->saPlayer->transform().setLocalScale({-1, 1, 1});
    hero->HeroJump();
    EXPECT_EQ(rig->velocity(), (Vector2{-1, 4}));
}

TEST_F(HeroTest, AnArrowIsHiddenAndKillsTheHeroAndTheLevelIsLostATenthOn) {
    GameObject& arrow = block("arrow", "arrow", {-2, 0}, {0.3f, 0.1f}, 25);
    arrow.getComponent<BoxCollider2D>()->setIsTrigger(true);
    steps(2);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    EXPECT_EQ(body(), "lose");
    EXPECT_FALSE(lvl->hasResult);
    // Six frames, just past the tenth of a second between the hero's death and the level's result.
    run(0.12);
    EXPECT_TRUE(lvl->hasResult);
    EXPECT_EQ(rig->constraints(), kFreezeRotation) << "the second constraint replaced the first";
}

TEST_F(HeroTest, AStoneOnTheHeadAfterTheWinLeavesTheHeroUnharmed) {
    GameObject& head = GameObject::create("Head", &hero->transform());
    head.transform().setLocalPosition({0, 0.6f, 0});
    auto& box = head.addComponent<BoxCollider2D>();
    box.setSize({0.3f, 0.2f});
    box.setIsTrigger(true);
    head.addComponent<HeadPlayer>().pPlayer = hero;
    // The same head contact is tried in two game states. After the win the stone does nothing;
    // back in PLAYING, the lava put at the same place kills.
    gm->gameState = GAMESTATE::WIN;
    GameObject& stone = block("stone", "Tag_Stone", {-2, 0.6f}, {0.2f, 0.2f}, kMap);
    stone.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    steps(3);
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::PLAYING);
    gm->gameState = GAMESTATE::PLAYING;
    GameObject& lava = block("lava", "Trap_Lava", {-2, 0.6f}, {0.1f, 0.1f}, 14);
    lava.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    steps(3);
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE) << "lava on the head kills";
}

TEST_F(HeroTest, TheWinPoseOpensThenWinsAndTheLevelDecidesAfterIt) {
    hero->OnWin(true);
    EXPECT_EQ(body(), "open");
    hero->OnWin(true); // a second only stops the hero again
    run(0.5);
    EXPECT_EQ(gm->gameState, GAMESTATE::PLAYING);
    // 1.1 s in all since OnWin, so just past the 1 s wait. The level's own result comes later
    // still, between 1.6 s and 3.7 s.
    run(0.6);
    EXPECT_EQ(gm->gameState, GAMESTATE::WIN) << "1 s after the open animation began";
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::WIN);
    run(0.5);
    EXPECT_EQ(body(), "win");
    EXPECT_FALSE(lvl->hasResult);
    run(2.1);
    EXPECT_TRUE(lvl->hasResult);
    EXPECT_TRUE(log.contains("pinpull: result win"));
}

// A skeleton with the sword skin is dressed in a new skin made of it, back
// in its setup pose.
TEST_F(HeroTest, TheSwordSkinDressesASkeletonThatHasIt) {
    // The asset is handed out as const, so the cast is needed to give it the skin. It has to be
    // there before the sword is taken, because the hero looks for the skin at that moment.
    std::const_pointer_cast<SkeletonData>(hero->saPlayer->skeletonDataAsset())->skins = {"kiem"};
    takeSword();
    ASSERT_TRUE(hero->isTakeSword);
    const SkeletonSkin& skin = hero->saPlayer->skeleton().skin();
    EXPECT_EQ(skin.name, "new-skin");
    EXPECT_EQ(skin.parts, std::vector<std::string>{"kiem"});
    EXPECT_EQ(hero->saPlayer->skeleton().slotSetupPoses(), 1);
    EXPECT_EQ(hero->saPlayer->skeleton().applied(), 1);
}

TEST_F(HeroTest, TheSwordDressesTheHeroAndStopsItWalkingByItself) {
    GameObject& s = takeSword();
    EXPECT_TRUE(hero->isTakeSword);
    EXPECT_FALSE(s.activeSelf());
    EXPECT_EQ(hero->swordSkin, "kiem") << "no live save controller: the test scenes' skin";
    EXPECT_EQ(hero->saPlayer->skeleton().skin().name, "") << "its skeleton has no such skin: nothing changes";
    EXPECT_EQ(hero->saPlayer->skeleton().slotSetupPoses(), 0);
    EXPECT_FALSE(hero->beginMove) << "with the sword, only a marker sets it walking";
    GameObject& marker = block("marker", "ChangeDir", {hero->transform().position().x, 0}, {0.2f, 1}, 0);
    marker.getComponent<BoxCollider2D>()->setIsTrigger(true);
    // The marker's x scale gives the direction: -1 sends the hero left, against the way it has
    // walked so far.
    marker.transform().setLocalScale({-1, 1, 1});
    marker.addComponent<ChangeDirController>();
    rig->WakeUp(); // a resting body meets nothing new until it moves
    steps(3);
    EXPECT_TRUE(hero->beginMove);
    EXPECT_TRUE(hero->isMoveLeft);
    EXPECT_LT(hero->saPlayer->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(rig->velocity().x, -1.5f);
    EXPECT_EQ(body(), "move_sword");
}

} // namespace
} // namespace zq::minigame::test
