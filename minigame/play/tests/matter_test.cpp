/*
 * Checks how gems, water, lava, gas and stone act on one another and on the hero, in a small level
 * built in code. The fixture sets up the scene, the level, the hero at (0, -3) and the stone
 * material, then hands the level over. Tests put particles under the level's root and push them
 * into contact one by one, reading the outcome from gm, the hero's state and animation, and the
 * audio log. The petrification counts need no contact: they call ChangeStone directly under a
 * fixed seed.
 */
#include "minigame/play/tests/play_fixture.h"

#include "minigame/play/object_pooler.h"
#include "minigame/play/player_manager.h"
#include "minigame/play/unit.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>

namespace zq::minigame::test {
namespace {

// Matter in a standalone level without gravity: particles sit where they are
// put, and a contact is made by moving one onto another.
class MatterTest : public PlayTest {
protected:
    GameObject* root = nullptr;
    MapLevelManager* lvl = nullptr;
    PlayerManager* hero = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        makeScene(true);
        root = &level("level", QUEST_TYPE::COLLECT);
        lvl = root->getComponent<MapLevelManager>();
        hero = &makeHero(*root, {0, -3}, 0);
        // A petrified collider takes on this material; the water and lava test compares against
        // this very object.
        gm->matStone = std::make_shared<PhysicsMaterial2D>();
        steps(1);
        handOver(root);
    }
    // A particle of a kind: a small circle on a weightless body, with its
    // picture and stone look as children.
    template <class U>
    U& particle(const std::string& name, Vector2 at, const char* tag = "", bool trigger = true) {
        GameObject& g = GameObject::create(name, &root->transform());
        g.setTag(tag);
        g.transform().setPosition({at.x, at.y, 0});
        auto& body = g.addComponent<Rigidbody2D>();
        body.setGravityScale(0);
        auto& c = g.addComponent<CircleCollider2D>();
        c.setRadius(0.1f);
        c.setIsTrigger(trigger);
        auto& u = g.addComponent<U>();
        // The unit reaches its body, collider, picture and stone look through these members, so
        // they are wired before the next frame runs.
        u.rid = &body;
        u.colliderBegin = &c;
        u.sp = &GameObject::create("sprite", &g.transform()).addComponent<SpriteRenderer>();
        GameObject& stone = GameObject::create("stone", &g.transform());
        // Hidden at first, so that a test can see petrifying turn the stone look on and the sprite
        // off.
        stone.setActive(false);
        u.stone = &stone;
        return u;
    }
    // Places the object by its transform and runs one frame, in which the physics step finds the
    // overlap. The body is woken because one that has come to rest may be asleep and miss the new
    // contact.
    void moveOnto(Component& c, Vector2 at) {
        c.transform().setPosition({at.x, at.y, 0});
        if (auto* body = c.gameObject().getComponent<Rigidbody2D>()) body->WakeUp();
        steps(1);
    }
    // A trigger one unit square with no body of its own; the contact comes from the Rigidbody2D of
    // the particle moved into it.
    GameObject& lavaPool(Vector2 at) {
        GameObject& pool = GameObject::create("lavaPool", &root->transform());
        pool.setTag("Trap_Lava");
        pool.transform().setPosition({at.x, at.y, 0});
        auto& box = pool.addComponent<BoxCollider2D>();
        box.setSize({1, 1});
        box.setIsTrigger(true);
        return pool;
    }
};

TEST_F(MatterTest, TenGemsLoseOnTheSeventhInLavaAndSixLeaveTheLevelWinnable) {
    GameObject& spawner = GameObject::create("Gems", &root->transform());
    auto& spawn = spawner.addComponent<SpawnObject>();
    spawn._spawnType = SPAWNTYPE::GEMS;
    std::vector<Gems*> gems;
    for (int i = 0; i < 10; ++i) {
        // Centres 0.3 apart with a radius of 0.1 leave a gap of 0.1 between neighbours, and at y =
        // 3 the row is clear of both the pool and the hero.
        gems.push_back(&particle<Gems>("gem" + std::to_string(i), {-2.0f + 0.3f * i, 3}));
        spawn.gGems.emplace_back(gems.back());
    }
    lavaPool({0, 0});
    steps(1);
    EXPECT_EQ(gm->totalGems, 7) << "10 - floor(3)";
    // Each gem lost takes one off the 7, so six leave 1 and play goes on; the seventh uses up the
    // last and loses the level.
    for (int i = 0; i < 6; ++i) moveOnto(*gems[static_cast<std::size_t>(i)], {0, 0});
    EXPECT_EQ(gm->totalGems, 1);
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::PLAYING);
    EXPECT_FALSE(gems[0]->gameObject().activeSelf());
    EXPECT_EQ(gems[0]->gameObject().layer(), 0);
    moveOnto(*gems[6], {0, 0});
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
    EXPECT_EQ(gm->gameState, GAMESTATE::LOSE);
    EXPECT_EQ(hero->BodyAnimation(), "lose");
}

TEST_F(MatterTest, TheFirstGemAtTheHeroWinsAndNoneOnADeadHero) {
    Gems& gem = particle<Gems>("gem", {2, 3});
    Gems& other = particle<Gems>("gem2", {2.5f, 3});
    steps(1);
    moveOnto(gem, {0, -3});
    EXPECT_EQ(hero->BodyAnimation(), "open");
    EXPECT_TRUE(hero->win);
    hero->OnPlayerDie(false); // (refused only after the state is WIN: 1 s on)
    moveOnto(other, {0, -3});
    EXPECT_EQ(hero->BodyAnimation(), "lose") << "a gem on the dead hero changes nothing";
}

TEST_F(MatterTest, WaterAndLavaPetrifyTogetherAndASecondWaterOnTheNewStone) {
    // The lava itself is solid. Its child skin is a slightly wider trigger (0.12 against 0.1) that
    // carries the lava tag and leads back to the lava unit through ChildUnit.
    LavaController& lava = particle<LavaController>("lava", {1, 1}, "", false);
    GameObject& lavaSkin = GameObject::create("skin", &lava.transform());
    lavaSkin.setTag("Trap_Lava");
    auto& skinCircle = lavaSkin.addComponent<CircleCollider2D>();
    skinCircle.setRadius(0.12f);
    skinCircle.setIsTrigger(true);
    lavaSkin.addComponent<ChildUnit>().myUnit = &lava;
    WaterCollison& water = particle<WaterCollison>("water", {-1, 1});
    WaterCollison& water2 = particle<WaterCollison>("water2", {-1.5f, 1});
    WaterCollison& water3 = particle<WaterCollison>("water3", {-2, 1});
    GameObject& rock = GameObject::create("FallingStone", &root->transform());
    rock.setTag("Tag_Stone");
    rock.transform().setPosition({2, 2, 0});
    rock.addComponent<BoxCollider2D>().setSize({0.3f, 0.3f});
    steps(1);
    moveOnto(water, {1, 1});
    EXPECT_TRUE(water.activeChangeStone);
    EXPECT_TRUE(lava.activeChangeStone);
    EXPECT_EQ(lava.gameObject().layer(), Unit::kStoneLayer);
    EXPECT_EQ(lava.colliderBegin->sharedMaterial(), gm->matStone);
    EXPECT_FALSE(lava.stone->activeSelf()) << "the look changes 0.1 s on";
    run(0.12);
    EXPECT_TRUE(lava.stone->activeSelf());
    EXPECT_FALSE(lava.sp->gameObject().activeSelf());
    // The centres are 0.1 apart and the two radii add up to 0.2, so this water overlaps the lava
    // that has just turned to stone.
    moveOnto(water2, {1.1f, 1});
    EXPECT_TRUE(water2.activeChangeStone) << "a second water on the new stone";
    // The rock has the stone tag but no unit, so even a full overlap with it leaves the water as
    // it was.
    moveOnto(water3, {2, 2});
    EXPECT_FALSE(water3.activeChangeStone) << "a FallingStone petrifies nothing";
}

TEST_F(MatterTest, LavaKillsTheHeroUnlessPetrifiedAndGasKillsToo) {
    // The petrified lava has to come first: the plain lava kills the hero, and a dead hero could
    // not show that stone spares him.
    for (bool petrified : {true, false}) {
        LavaController& lava = particle<LavaController>("lava", {2, -3});
        if (petrified) lava.ChangeStone();
        moveOnto(lava, {0, -3});
        EXPECT_EQ(hero->pState == PlayerManager::P_STATE::DIE, !petrified);
        destroyImmediate(lava.gameObject());
    }
    // The last lava left the hero dead. He is set back to idle and the game to PLAYING, so that
    // the final DIE is the work of the gas and not left over.
    hero->OnIdleState();
    gm->gameState = GAMESTATE::PLAYING;
    GasController& gas = particle<GasController>("gas", {2, -3});
    moveOnto(gas, {0, -3});
    EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
}

// Petrifies 1000 new units in one go, with no frame in between, and returns how many stone sounds
// were logged; the lava-on-water count goes out through lavaOnWater. Reseeding makes the draws
// repeatable, and clearing the log first keeps the sounds of an earlier call out of the counts.
int petrifications(std::uint32_t seed, PlayTest& t, GameObject& root, int& lavaOnWater) {
    Engine::current().random().reseed(seed);
    AudioPlayLog::current().clear();
    for (int i = 0; i < 1000; ++i) {
        GameObject& g = GameObject::create("p", &root.transform());
        g.addComponent<StoneUnit>().ChangeStone();
    }
    (void)t;
    const auto& plays = AudioPlayLog::current().plays();
    lavaOnWater = static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const AudioPlay& p) {
        return p.clip == "dungeon__lava_on_water";
    }));
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const AudioPlay& p) {
        return p.clip == "dungeon__stone_appear";
    }));
}

TEST_F(MatterTest, AThousandSeededPetrificationsSoundAboutAHundredTimesAndLavaOnWaterOnce) {
    GameObject::create("Pools").addComponent<ObjectPoolerManager>();
    int once = 0;
    const int sounds = petrifications(7, *this, *root, once);
    // At one chance in ten, 1000 draws give about 100 with a standard deviation near 9.5, so the
    // bounds lie about three deviations out. The fixed seed keeps the result the same from run to
    // run.
    EXPECT_GT(sounds, 70);
    EXPECT_LT(sounds, 130);
    EXPECT_EQ(once, 1) << "once per level";
    // No frame runs during the loop, so no effect is returned before the next is taken: with 95
    // sounds, say, the 30 ready objects run out and the pool ends at 95.
    EXPECT_EQ(ObjectPoolerManager::Instance()->effectWaterFirePooler->PooledObjects.size(),
              static_cast<std::size_t>(std::max(30, sounds))) << "one effect per sound, the pool grown to fit";
    // Hiding the effects makes them free to take again, and clearing the flag lets the
    // lava-on-water sound play once more, as at the start of a level.
    ObjectPoolerManager::Instance()->ClearAllPool();
    gm->playingSoundLava = false;
    int again = 0;
    EXPECT_EQ(petrifications(7, *this, *root, again), sounds) << "the same seed, the same draws";
    EXPECT_EQ(again, 1);
    EXPECT_EQ(ObjectPoolerManager::Instance()->effectWaterFirePooler->PooledObjects.size(),
              static_cast<std::size_t>(std::max(30, sounds))) << "the hidden effects are taken again";
}

// The same seed gave more than 70 stone sounds above; without the manager that supplies the
// effect, the sound is left out too.
TEST_F(MatterTest, WithoutAPoolManagerPetrifyingStaysSilent) {
    int once = 0;
    EXPECT_EQ(petrifications(7, *this, *root, once), 0);
}

TEST_F(MatterTest, TheSpawnerMakesItsParticlesOnceAroundItself) {
    auto gem = GameObject::createTemplate("gem");
    gem->addComponent<Gems>();
    GameObject& spawner = GameObject::create("Gems", &root->transform());
    spawner.transform().setPosition({1, 1, 0});
    auto& spawn = spawner.addComponent<SpawnObject>();
    spawn._spawnType = SPAWNTYPE::GEMS;
    spawn.totalGems = 15;
    spawn.gInstantiate = gem;
    spawn.CreateParticles();
    // The second call must add nothing: the list stays at 15, not 30.
    spawn.CreateParticles();
    ASSERT_EQ(spawn.gGems.size(), 15u);
    for (const auto& u : spawn.gGems) {
        const Vector3 p = u->transform().position();
        EXPECT_LE(std::abs(p.x - 1), 0.2f);
        EXPECT_LE(std::abs(p.y - 1), 0.2f);
    }
    steps(1);
    EXPECT_EQ(gm->totalGems, 11) << "15 - floor(4.5)";
}

} // namespace
} // namespace zq::minigame::test
