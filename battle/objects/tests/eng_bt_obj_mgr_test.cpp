/*
 * Exercises the id map from the outside: commands go in through BattleDataMgr's static functions,
 * and the results are read back through EngBTObjMgr's lookups and from the scene itself. The
 * fixture supplies an engine for the objects and resets the singletons around each test, so ids
 * and path strings registered in one test are free again in the next. The last test covers the
 * string table that path attachment relies on.
 */
#include "battle/objects/battle_data_mgr.h"
#include "battle/objects/battle_types.h"
#include "battle/objects/bt_string_table.h"
#include "battle/objects/eng_bt_obj_mgr.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zq {
namespace {

// The commands take the node space as a plain integer, so the tests use integers too.
constexpr std::int32_t kScene = 0, kBone = 1, kInst = 2;

// The engine is a member, so it exists before SetUp and outlives TearDown: the singletons are
// reset while the engine is still alive.
class EngBTObjMgrTest : public ::testing::Test {
protected:
    void SetUp() override { resetSingletons(); }
    void TearDown() override { resetSingletons(); }
    EngBTObjMgr& map() { return EngBTObjMgr::Instance(); }
    Engine engine;
};

// Compares with a small tolerance because poses and angles may pass through rotation arithmetic;
// the text tells which of several checks failed.
void expectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST_F(EngBTObjMgrTest, AComponentBeyondTheBoundsOrNotANumberKeepsTheCurrentValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 sent, want;
    };
    GameObject& node = GameObject::create("node");
    map().RegisterGameObject(node, 7, kScene);
    // The second case sits exactly on both bounds and must be accepted, while -9999.5 in the last
    // one is just outside. The mixed cases show that one bad component does not discard a good
    // neighbour.
    for (const Case& c : {Case{{10000, 2, -10000}, {1, 2, 3}}, Case{{9999, -9999, 0}, {9999, -9999, 0}},
                          Case{{nan, 5, nan}, {1, 5, 3}}, Case{{-9999.5f, nan, 10000}, {1, 2, 3}}}) {
        // The pose is put back to {1, 2, 3} before each command, so a kept component has a known
        // value whatever the previous case wrote.
        node.transform().setPosition({1, 2, 3});
        BattleDataMgr::BTSetEngObjGlobalPosition(7, kScene, c.sent);
        expectNear(node.transform().position(), c.want, "global position");
        node.transform().setLocalPosition({1, 2, 3});
        BattleDataMgr::BTSetEngObjLocalPosition(7, kScene, c.sent);
        expectNear(node.transform().localPosition(), c.want, "local position");
        node.transform().setLocalScale({1, 2, 3});
        BattleDataMgr::BTSetEngObjLocalScale(7, kScene, c.sent);
        expectNear(node.transform().localScale(), c.want, "local scale");
    }
    // Angles keep theirs the same way, in world and local terms.
    GameObject& parent = GameObject::create("parent");
    // A parent turned by 90 degrees makes world and local angles differ, so reading the kept value
    // in the wrong frame would show.
    parent.transform().setEulerAngles({0, 90, 0});
    node.transform().setParent(&parent.transform(), false);
    node.transform().setLocalEulerAngles({10, 20, 30});
    // Only y is usable: x is out of range and z is not a number, so 10 and 30 stay and 20 becomes
    // 45.
    BattleDataMgr::BTSetEngObjLocalRotEuler(7, kScene, {10000, 45, nan});
    expectNear(node.transform().localEulerAngles(), {10, 45, 30}, "local angles");
    // The world angles are read as a baseline after the local change; the next command may replace
    // z alone.
    const Vector3 world = node.transform().eulerAngles();
    BattleDataMgr::BTSetEngObjGlobalRotEuler(7, kScene, {nan, -10000, 0});
    expectNear(node.transform().eulerAngles(), {world.x, world.y, 0}, "world angles");
    // An unknown id or space does nothing.
    BattleDataMgr::BTSetEngObjGlobalPosition(8, kScene, {0, 0, 0});
    // These two calls have no expectation of their own; they need only return without throwing.
    BattleDataMgr::BTSetEngObjGlobalPosition(7, 3, {0, 0, 0});
}

TEST_F(EngBTObjMgrTest, TheThreeSpacesAreSeparateAndAnIdIsTakenOnce) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    map().RegisterGameObject(a, 1, kScene);
    map().RegisterGameObject(b, 1, kBone);
    // The unknown space returns before any id is compared, so this neither throws nor disturbs the
    // two entries for id 1.
    map().RegisterGameObject(b, 1, 5); // an unknown space is ignored
    EXPECT_EQ(map().GetGameObject(1, kScene), &a);
    EXPECT_EQ(map().GetGameObject(1, kBone), &b);
    EXPECT_EQ(map().GetGameObject(1, kInst), nullptr);
    EXPECT_EQ(map().GetGameObject(1, -1), nullptr);
    EXPECT_THROW(map().RegisterGameObject(b, 1, kScene), std::invalid_argument);
    EXPECT_EQ(map().GetGameObject(1, kScene), &a) << "the first entry stays";
    // An entry whose object was destroyed elsewhere stands for nothing.
    destroyImmediate(a);
    EXPECT_EQ(map().GetGameObject(1, kScene), nullptr);
    // The same call threw while the first object lived. Now the dead entry is overwritten instead
    // of blocking the id.
    map().RegisterGameObject(b, 1, kScene);
    EXPECT_EQ(map().GetGameObject(1, kScene), &b);
}

TEST_F(EngBTObjMgrTest, ClearingForgetsEveryEntryButNoObject) {
    GameObject& a = GameObject::create("a");
    map().RegisterGameObject(a, 3, kInst);
    map().ClearAllGameObject();
    EXPECT_EQ(map().GetGameObject(3, kInst), nullptr);
    // Both the object's own state and the lookup by name are checked, since the map can no longer
    // tell whether it lives.
    EXPECT_FALSE(a.destroyed());
    EXPECT_EQ(GameObject::find("a"), &a);
}

TEST_F(EngBTObjMgrTest, RemovingForgetsAndDestroysOnlyWhenAsked) {
    GameObject& kept = GameObject::create("kept");
    GameObject& gone = GameObject::create("gone");
    map().RegisterGameObject(kept, 1, kInst);
    map().RegisterGameObject(gone, 2, kInst);
    BattleDataMgr::BTDestroyEngObj(1, kInst, false);
    BattleDataMgr::BTDestroyEngObj(2, kInst, true);
    // A frame is run so that the requested destruction has taken effect before the scene is
    // searched by name.
    engine.step(0.02);
    EXPECT_EQ(map().GetGameObject(1, kInst), nullptr);
    EXPECT_EQ(map().GetGameObject(2, kInst), nullptr);
    EXPECT_EQ(GameObject::find("kept"), &kept) << "forgotten, still in the scene";
    EXPECT_EQ(GameObject::find("gone"), nullptr);
}

TEST_F(EngBTObjMgrTest, CreatingMakesANamedObjectOrNothing) {
    GameObject& root = GameObject::create("root");
    root.transform().setPosition({10, 0, 0});
    map().RegisterGameObject(root, 1, kScene);
    BattleDataMgr::BTCreateNewEngObjById(500, kInst, 1, kScene, {1, 2, 3}, {0, 90, 0});
    GameObject* made = map().GetGameObject(500, kInst);
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "500");
    EXPECT_EQ(made->transform().parent(), &root.transform());
    expectNear(made->transform().localPosition(), {1, 2, 3}, "local position");
    // The parent stands at x 10 and the local x is 1, so 11 proves that the local pose was applied
    // under the parent.
    expectNear(made->transform().position(), {11, 2, 3}, "under the parent");
    expectNear(made->transform().localEulerAngles(), {0, 90, 0}, "local angles");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Parent id 0 asks for no parent, so the parent's node space is not looked at. The NaN x keeps
    // the fresh object's own 0.
    BattleDataMgr::BTCreateNewEngObjById(501, kInst, 0, 0, {nan, 4, 5}, {0, 0, 0});
    ASSERT_NE(map().GetGameObject(501, kInst), nullptr);
    expectNear(map().GetGameObject(501, kInst)->transform().localPosition(), {0, 4, 5}, "no number: zero");

    // No orphans: a taken id, an unregistered parent, an unknown space.
    BattleDataMgr::BTCreateNewEngObjById(500, kInst, 0, 0, {0, 0, 0}, {0, 0, 0});
    BattleDataMgr::BTCreateNewEngObjById(502, kInst, 99, kScene, {0, 0, 0}, {0, 0, 0});
    BattleDataMgr::BTCreateNewEngObjById(503, 4, 0, 0, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(map().GetGameObject(500, kInst), made) << "the first stays";
    EXPECT_EQ(map().GetGameObject(502, kInst), nullptr);
    EXPECT_EQ(GameObject::find("502"), nullptr);
    EXPECT_EQ(GameObject::find("503"), nullptr);
    // The object made first sits below root and is not a root itself. A wrongly made second one
    // would have no parent and raise this count to 1.
    int named500 = 0;
    for (GameObject* g : engine.scenes().activeScene().rootGameObjects())
        if (g->name() == "500") ++named500;
    EXPECT_EQ(named500, 0) << "the refused create made no second object";
}

TEST_F(EngBTObjMgrTest, AttachingByPathRegistersInTheSpaceThePathSays) {
    GameObject& actor = GameObject::create("actor");
    GameObject& child = GameObject::create("42", &actor.transform());
    // The hand lies two levels below the actor, so finding it needs the whole path "arm/hand" and
    // not just a child's name.
    GameObject& hand = GameObject::create("hand", &GameObject::create("arm", &actor.transform()).transform());
    GameObject& sceneNode = GameObject::create("Battle");
    GameObject& camera = GameObject::create("Camera", &sceneNode.transform());
    map().RegisterGameObject(actor, 9, kInst);
    BTStringTable::AddString(5, "arm/hand");
    BTStringTable::AddString(6, "Battle/Camera");

    BattleDataMgr::BTAttachEngObjWPath(42, 0, 9, kInst);
    EXPECT_EQ(map().GetGameObject(42, kInst), &child) << "path 0: the child named by the id";
    EXPECT_EQ(map().GetGameObject(42, kBone), nullptr);
    BattleDataMgr::BTAttachEngObjWPath(43, 5, 9, kInst);
    EXPECT_EQ(map().GetGameObject(43, kBone), &hand);
    // Id 77 is not registered, so the path is resolved from the loaded scenes and not below the
    // actor.
    BattleDataMgr::BTAttachEngObjWPath(44, 6, 77, kInst);
    EXPECT_EQ(map().GetGameObject(44, kBone), &camera) << "no relative object: the loaded scenes";
    // The unknown path is tried both with and without a relative object, as each takes its own
    // lookup. The count of 2 below stands for ids 43 and 44.
    BattleDataMgr::BTAttachEngObjWPath(45, 1234, 9, kInst);
    BattleDataMgr::BTAttachEngObjWPath(46, 1234, 77, kInst);
    EXPECT_EQ(map().Count(kBone), 2u) << "an unknown path id resolves the empty path: nothing";
    // Id 43 already stands for the living hand, so the camera that this path finds is refused.
    EXPECT_THROW(BattleDataMgr::BTAttachEngObjWPath(43, 6, 77, kInst), std::invalid_argument);
}

TEST_F(EngBTObjMgrTest, ReparentingKeepsTheWorldPose) {
    GameObject& a = GameObject::create("a");
    GameObject& p = GameObject::create("p");
    p.transform().setPosition({0, 5, 0});
    a.transform().setPosition({1, 1, 1});
    map().RegisterGameObject(a, 1, kInst);
    map().RegisterGameObject(p, 2, kScene);
    BattleDataMgr::BTSetEngObjectParent(1, kInst, 2, kScene);
    EXPECT_EQ(a.transform().parent(), &p.transform());
    // Keeping the world pose means the local position had to change, here to {1, -4, 1} under a
    // parent at y 5.
    expectNear(a.transform().position(), {1, 1, 1}, "world pose kept");
    BattleDataMgr::BTSetEngObjectParent(1, kInst, 99, kScene);
    EXPECT_EQ(a.transform().parent(), nullptr) << "an unknown parent: the top level";
    expectNear(a.transform().position(), {1, 1, 1}, "world pose kept");
    BattleDataMgr::BTSetEngObjectParent(3, kInst, 2, kScene); // unknown object: nothing
}

TEST_F(EngBTObjMgrTest, TheStringTableNeverResolvesIdZero) {
    // Adding text under id 0 is accepted without an error yet never read back, which leaves path
    // id 0 free to mean "the child named by the id" when attaching.
    BTStringTable::AddString(0, "Root");
    BTStringTable::AddString(1, "Root/Node");
    EXPECT_EQ(BTStringTable::GetString(0), "");
    EXPECT_EQ(BTStringTable::GetString(1), "Root/Node");
    EXPECT_EQ(BTStringTable::GetString(2), "");
    // A taken id refuses different text and keeps the first, much as the object map does with a
    // live entry.
    EXPECT_THROW(BTStringTable::AddString(1, "other"), std::invalid_argument);
    EXPECT_EQ(BTStringTable::GetString(1), "Root/Node");
    BTStringTable::Clear();
    EXPECT_EQ(BTStringTable::GetString(1), "");
}

} // namespace
} // namespace zq
