/*
 * Checks the pull-out pins, the touch and mouse input that moves them, the cutting of ropes, and
 * the object pools. A pin test calls playing() to build the scene and level, adds its pins, then
 * calls bind(), which gathers them into the level's key list, hands the level over and empties the
 * audio log. After that, taps and swipes drive the pins frame by frame, and the tests read the
 * pins' flags and positions, the key list and the sounds. The pool tests need only the scene and
 * add their managers themselves.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/object_pooler.h"
#include "minigame/play/rope_manager.h"
#include "minigame/play/unit.h"
#include "minigame/play/unit_pooler.h"
#include "platform/engine/pointer_input.h"
#include "platform/media/particle_system.h"
#include "platform/physics2d/hinge_joint_2d.h"

#include <algorithm>
#include <cmath>

namespace zq::minigame::test {
namespace {

class PinsTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;

    // A hosted level already handed over: the state is PLAYING.
    // Alone, so that the sounds play on the scene's own source; the level is
    // handed over as the host would (the handler serves both modes).
    void playing(QUEST_TYPE quest = QUEST_TYPE::COLLECT) {
        makeScene(true);
        root = &level("level", quest);
        lvl = root->getComponent<MapLevelManager>();
    }
    // Call this after the pins are created: GatherKeyPins lists the pins the level has at that
    // moment. The log is cleared last, so that sounds() holds only what the test itself causes.
    void bind() {
        lvl->GatherKeyPins();
        steps(1);
        handOver(root);
        AudioPlayLog::current().clear();
    }
    // Compares addresses, so a pin counts as listed only if the list refers to this very object.
    bool listed(const StickBarrier& s) const {
        return std::any_of(lvl->lstAllStick.begin(), lvl->lstAllStick.end(),
                           [&](const Ref<StickBarrier>& r) { return r.get() == &s; });
    }
};

TEST_F(PinsTest, APulledLeftPinSlidesAtFourUnitsASecondAndLeavesTheView) {
    playing();
    StickBarrier& p = pin(*root, "pin", {0, 0}, StickBarrier::MOVETYPE::LEFT);
    bind();
    tap({0, 0});
    EXPECT_TRUE(p.beginMove);
    EXPECT_EQ(sounds(), std::vector<std::string>{"dungeon__move_stick"});
    // Measured after the tap, because the tap has already run frames in which the pin may have
    // moved.
    const float x0 = p.transform().position().x;
    run(0.5);
    // 4 units a second for 0.5 s is 2 units to the left; the tolerance of 0.1 is a little more
    // than one frame's travel of 0.08.
    EXPECT_NEAR(p.transform().position().x - x0, -2.0f, 0.1f) << "4 units per second";
    run(1);
    EXPECT_FALSE(p.gameObject().activeSelf()) << "hidden once out of every view";
    EXPECT_FALSE(listed(p));
    EXPECT_TRUE(lvl->lstAllStick.empty());
}

TEST_F(PinsTest, APinLeavingTheViewAfterTheWinStaysShownAndListed) {
    playing();
    StickBarrier& p = pin(*root, "pin", {0, 0}, StickBarrier::MOVETYPE::LEFT);
    bind();
    tap({0, 0});
    // Set by hand while the pin is already sliding. The slide goes on, but leaving the view no
    // longer hides the pin or takes it off the list.
    gm->gameState = GAMESTATE::WIN;
    run(2);
    EXPECT_LT(p.transform().position().x, -3.9f);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(listed(p));
}

TEST_F(PinsTest, AFreePinPulledTwiceReturnsToItsStartAndLeavesTheKeyListAtOnce) {
    playing();
    StickBarrier& p = pin(*root, "free", {0, 0}, StickBarrier::MOVETYPE::FREE);
    p.transform().setLocalPosition({1, 0, 0});
    p.SaveEndPos(); // start still zero: the end is taken as the start too
    EXPECT_EQ(p.vStartPos, (Vector2{1, 0}));
    // Replaces the positions saved above with a path from (0, 0) to (1, 1), and puts the pin at
    // its start before play begins.
    p.vStartPos = {0, 0};
    p.vEndPos = {1, 1};
    p.transform().setLocalPosition({0, 0, 0});
    bind();
    tap({0, 0});
    EXPECT_FALSE(listed(p)) << "removed at the first pull";
    EXPECT_EQ(sounds(), std::vector<std::string>{"dungeon__move_stick_click"});
    run(5);
    EXPECT_FALSE(p.beginMove);
    // moveBack tells which way the next pull goes: set at the end of the path, cleared again at
    // the start.
    EXPECT_TRUE(p.moveBack) << "rests at its end";
    EXPECT_NEAR(p.transform().localPosition().x, 1, 0.004f);
    EXPECT_NEAR(p.transform().localPosition().y, 1, 0.004f);
    // The pin now rests at (1, 1), so the second tap has to land there.
    tap({1, 1});
    run(5);
    EXPECT_FALSE(p.beginMove);
    EXPECT_FALSE(p.moveBack);
    EXPECT_NEAR(p.transform().localPosition().x, 0, 0.004f);
    EXPECT_FALSE(listed(p)) << "not added back";
}

TEST_F(PinsTest, AHeadMeetingAnotherPinSendsItsPinBackToBePulledAgain) {
    playing();
    // The head's left edge is at -1.2 and the wall's right edge at -1.9, so after 0.7 units, less
    // than 0.2 s at 4 units a second, the head meets the wall well within the first second.
    StickBarrier& mover = pin(*root, "mover", {0, 0}, StickBarrier::MOVETYPE::LEFT);
    GameObject& head = GameObject::create("Head", &mover.transform());
    head.transform().setLocalPosition({-1.1f, 0, 0});
    auto& headBox = head.addComponent<BoxCollider2D>();
    headBox.setSize({0.2f, 0.2f});
    headBox.setIsTrigger(true);
    head.addComponent<HeadStick>().stickBarrier = &mover;
    StickBarrier& wall = pin(*root, "wall", {-2, 0}, StickBarrier::MOVETYPE::UP, false, {0.2f, 2});
    (void)wall;
    bind();
    tap({0.5f, 0});
    run(1);
    // Kept in a variable so that begin and end belong to the same list. The head may overlap the
    // wall for several frames, yet the sound must be heard once.
    const auto heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "dungeon__found_other_stick"), 1);
    run(3);
    EXPECT_FALSE(mover.beginMove);
    EXPECT_FALSE(mover.moveBack);
    EXPECT_NEAR(mover.transform().localPosition().x, 0, 0.004f) << "back at its start";
    EXPECT_TRUE(mover.gameObject().activeSelf());
    // Cleared so that the last check hears only the second pull, which must sound like a first
    // one.
    AudioPlayLog::current().clear();
    tap({0.5f, 0});
    EXPECT_EQ(sounds(), std::vector<std::string>{"dungeon__move_stick"});
}

TEST_F(PinsTest, TheHostBlocksAndRestoresTouch) {
    playing();
    StickBarrier& p = pin(*root, "pin", {0, 0}, StickBarrier::MOVETYPE::LEFT);
    bind();
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, std::int32_t{0});
    tap({0, 0});
    EXPECT_FALSE(p.beginMove);
    // Sent while the 0 still blocks touch, so this shows that 2 does not open it again; only the 1
    // below does.
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, std::int32_t{2});
    tap({0, 0});
    EXPECT_FALSE(p.beginMove) << "any value but 1 blocks";
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, std::int32_t{1});
    tap({0, 0});
    EXPECT_TRUE(p.beginMove);
}

TEST_F(PinsTest, ASwipePullsOnlyTheFirstPinAlongEachFramesStretch) {
    playing();
    StickBarrier& a = pin(*root, "a", {0, 1}, StickBarrier::MOVETYPE::LEFT, true, {0.2f, 0.2f});
    StickBarrier& b = pin(*root, "b", {0, -1}, StickBarrier::MOVETYPE::LEFT, true, {0.2f, 0.2f});
    bind();
    press({0, 2});
    // From y = 2 down to y = -2 in a single frame. The stretch reaches a at y = 1 before b at y =
    // -1, and the first pin met is the only one pulled.
    hold({0, -2}); // one stretch across both
    EXPECT_TRUE(a.beginMove);
    EXPECT_FALSE(b.beginMove);
    release();
    EXPECT_FALSE(touch->cutOn);
}

// The mouse swipes as a finger does: down in one frame, held by its button
// in the frames after (the press flag is set only in the first), up when
// the button lifts.
TEST_F(PinsTest, AMouseHeldDownSwipesAcrossAPin) {
    playing();
    StickBarrier& p = pin(*root, "pin", {0, -1}, StickBarrier::MOVETYPE::LEFT, true, {0.2f, 0.2f});
    bind();
    auto& in = engine->input();
    auto& button = PointerInput::of(*engine);
    in.mousePosition = screenOf({0, 1});
    // In the frame of the press both flags are set: the one-frame press flag lives in the engine's
    // input, the held state in PointerInput.
    in.mouseButton0Down = button.mouseButton0Held = true;
    steps(1);
    EXPECT_TRUE(touch->cutOn);
    in.mouseButton0Down = false;
    // The pointer jumps from y = 1 to y = -3, past the pin at y = -1, so only the stretch between
    // the two frames can hit it.
    in.mousePosition = screenOf({0, -3});
    steps(1);
    EXPECT_TRUE(p.beginMove) << "the held button carried the swipe across the pin";
    button.mouseButton0Held = false;
    button.mouseButton0Up = true;
    steps(1);
    EXPECT_FALSE(touch->cutOn);
}

// Hosted, the game's own main camera may be a perspective view elsewhere:
// the pointer is read through the play scene's camera all the same.
TEST_F(PinsTest, ATapHitsThroughThePlaySceneCameraBesideAHostsMainCamera) {
    playing();
    StickBarrier& p = pin(*root, "pin", {2, -1}, StickBarrier::MOVETYPE::LEFT, true, {0.2f, 0.2f});
    bind();
    // The screen point is worked out before the cameras change. Untagging the scene's camera and
    // tagging the new one then makes Camera::main() the wrong one to read the pointer through.
    const Vector2 at = screenOf({2, -1});
    camera->gameObject().setTag("Untagged");
    GameObject& game = GameObject::create("Game Camera");
    game.setTag("MainCamera");
    game.transform().setPosition({30, 5, -40});
    game.addComponent<Camera>().orthographic = false;
    ASSERT_NE(Camera::main(), camera);
    // Written straight into the input with the point found above, so nothing is converted again
    // after the main camera has changed.
    engine->input().touches = {{0, at, true}};
    steps(1);
    EXPECT_TRUE(p.beginMove);
}

TEST_F(PinsTest, AReleaseOutsidePlayEndsTheSwipe) {
    playing();
    StickBarrier& p = pin(*root, "pin", {0, -3}, StickBarrier::MOVETYPE::LEFT);
    bind();
    press({1.5f, 2});
    EXPECT_TRUE(touch->cutOn);
    gm->gameState = GAMESTATE::WIN;
    release();
    EXPECT_FALSE(touch->cutOn) << "released whatever the state";
    gm->gameState = GAMESTATE::PLAYING;
    // A line from the old point (1.5, 2) to here ends on the pin, so a start point kept from
    // before the release would pull it.
    hold({0, -3});
    EXPECT_FALSE(p.beginMove) << "no stale stretch from the old point";
}

TEST_F(PinsTest, ASwipeCutsARopeAndOnlyRopedLevelsDrawTheTrail) {
    playing(QUEST_TYPE::SAVE_HOSTAGE);
    pin(*root, "pin", {0, -3}, StickBarrier::MOVETYPE::LEFT);
    bind();
    // The first swipe runs before any rope exists. It stays at y = 2, away from the pin at y = -3,
    // and serves only to show that the trail remains hidden.
    press({-2, 2});
    hold({2, 2});
    ASSERT_TRUE(touch->trailTransform);
    EXPECT_FALSE(touch->trailTransform->activeSelf()) << "no ropes, no trail";
    release();

    GameObject& ropes = GameObject::create("Ropes", &root->transform());
    auto& manager = ropes.addComponent<RopeManager>();
    GameObject& rope = GameObject::create("Rope0", &ropes.transform());
    GameObject& anchor = GameObject::create("anchor", &rope.transform());
    anchor.transform().setPosition({0, 3, 0});
    anchor.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
    RopeNode* last = nullptr;
    for (int i = 0; i < 3; ++i) {
        GameObject& seg = GameObject::create("seg" + std::to_string(i), &rope.transform());
        seg.setTag("Rope");
        seg.transform().setPosition({0, 2.5f - 0.5f * i, 0});
        auto& body = seg.addComponent<Rigidbody2D>();
        seg.addComponent<BoxCollider2D>().setSize({0.1f, 0.5f});
        auto& joint = seg.addComponent<HingeJoint2D>();
        joint.anchor = {0, 0.25f};
        // The first segment hangs from the static anchor and each later one from the segment
        // before it, so last is set by the time it is read.
        joint.connectedBody = i == 0 ? anchor.getComponent<Rigidbody2D>() : last->_rig.get();
        auto& node = seg.addComponent<RopeNode>();
        node._rig = &body;
        node.hingeJoin2D = &joint;
        node.gRopeParent = &rope;
        manager.ropeNode.emplace_back(&node);
        last = &node;
    }
    steps(1);
    EXPECT_TRUE(gm->canUseTrail);
    AudioPlayLog::current().clear();
    press({-2, 2.0f});
    // The segments are centred at y = 2.5, 2 and 1.5 and are 0.5 high, so a swipe at y = 2 goes
    // through the middle one, which spans 1.75 to 2.25.
    hold({2, 2.0f});
    EXPECT_TRUE(touch->trailTransform->activeSelf());
    EXPECT_EQ(sounds(), std::vector<std::string>{"dungeon__cut_rope"});
    // The children are the anchor and the three segments; one cut hides them all.
    for (std::size_t i = 0; i < rope.transform().childCount(); ++i)
        EXPECT_FALSE(rope.transform().getChild(i).gameObject().activeSelf()) << i;
    int released = 0;
    for (const auto& node : manager.ropeNode) {
        // Counts joints that were switched off. The other two stay enabled, but leave the physics
        // world because their objects are inactive.
        released += node->hingeJoin2D->enabled() ? 0 : 1;
        EXPECT_FALSE(node->hingeJoin2D->inWorld()) << node->gameObject().name();
    }
    EXPECT_EQ(released, 1) << "the crossed segment's joint; the rest go with their hidden objects";
    release();
    EXPECT_FALSE(touch->trailTransform->activeSelf());
}

TEST_F(PinsTest, AnExhaustedPoolGrowsByOne) {
    playing();
    GameObject& g = GameObject::create("Pools");
    auto& pools = g.addComponent<ObjectPoolerManager>();
    ASSERT_EQ(pools.AllPool.size(), 3u);
    ObjectPooler& fx = *pools.effectWaterFirePooler;
    EXPECT_EQ(fx.PooledObjects.size(), 30u);
    EXPECT_EQ(pools.arrowPooler->PooledObjects.size(), 5u);
    // An object counts as taken only once it is active, so the caller must activate what it gets.
    // With all 30 active, the next request adds one, which is handed out still inactive.
    for (int i = 0; i < 30; ++i) fx.GetPooledObject().setActive(true);
    GameObject& extra = fx.GetPooledObject();
    EXPECT_FALSE(extra.activeSelf());
    EXPECT_EQ(fx.PooledObjects.size(), 31u);
    EXPECT_TRUE(fx.CheckPoolerObjectActive());
    pools.ClearAllPool();
    EXPECT_FALSE(fx.CheckPoolerObjectActive());
    GameObject& second = GameObject::create("Pools2");
    second.addComponent<ObjectPoolerManager>();
    EXPECT_EQ(ObjectPoolerManager::Instance(), &pools) << "a second manager stays out";
}

TEST_F(PinsTest, EffectsGoBackToTheirPoolWhenTheirParticlesEnd) {
    playing();
    auto puff = GameObject::createTemplate("puff");
    auto& ps = puff->addComponent<ParticleSystem>();
    ps.main.duration = 0.5f;
    ps.main.loop = false;
    GameObject& g = GameObject::create("Pools");
    auto& pools = g.addComponent<ObjectPoolerManager>();
    pools.effectWaterFirePrefab = puff;
    // The manager has already built its pools without this prefab. The old pool and the list are
    // dropped and Init builds them anew; fx is bound only afterwards, since a reference to the old
    // pool would dangle.
    pools.effectWaterFirePooler.reset();
    pools.AllPool.clear();
    pools.Init();
    ObjectPooler& fx = *pools.effectWaterFirePooler;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i) fx.GetPooledObject().setActive(true);
        EXPECT_TRUE(fx.CheckPoolerObjectActive());
        // 0.7 s outlasts the effect's 0.5 s, so all 30 have hidden themselves. Three rounds take
        // 90 effects, and a pool still at 30 shows that they were reused.
        run(0.7);
        EXPECT_FALSE(fx.CheckPoolerObjectActive()) << "round " << round;
    }
    EXPECT_EQ(fx.PooledObjects.size(), 30u);
}

TEST_F(PinsTest, TheParticlePoolOutlivesSceneLoadsAndASecondManagerGoes) {
    playing();
    GameObject& g = GameObject::create("Particles");
    auto& particles = g.addComponent<ObjectPoolManagerHaveScript>();
    ASSERT_TRUE(particles.stonePooler);
    EXPECT_EQ(particles.stonePooler->PooledUnit.size(), 150u);
    Unit& u = particles.stonePooler->GetUnitPooledObject();
    EXPECT_FALSE(u.gameObject().activeSelf());
    // Held by a Ref, which reads as null once the object is destroyed; a plain pointer could not
    // show that it is gone. The destruction takes effect during the next frame, hence the step.
    Ref<GameObject> second = &GameObject::create("Particles2");
    EXPECT_FALSE(second->addComponent<ObjectPoolManagerHaveScript>().stonePooler) << "a later manager makes no pool";
    steps(1);
    EXPECT_FALSE(second) << "and its object is gone by the frame's end";
    engine->scenes().registerScene("MainGame", [](Scene&) {});
    // Loading another scene would normally destroy the objects of the current one, but the first
    // manager must still be the instance afterwards.
    engine->scenes().loadScene("MainGame");
    steps(1);
    EXPECT_EQ(ObjectPoolManagerHaveScript::Instance(), &particles);
}

} // namespace
} // namespace zq::minigame::test
