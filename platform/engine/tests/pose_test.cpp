// World poses through re-parenting, and the Euler order over a grid of angles.
#include "test_support.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

struct Pose : EngineFixture, ::testing::Test {};

TEST(EulerGrid, AnglesRoundTripAndMatchZThenXThenY) {
    // 89.5, 90 and 270 are at or near the point where the Y and Z turns share one axis and the
    // angles stop being unique. The grid has 8 * 5 * 5 = 200 rotations.
    const float xs[] = {0, 30, 89.5f, 90, 135, 180, 270, 300};
    const float ys[] = {0, 45, 90, 200, 359};
    const float zs[] = {0, 10, 90, 181, 330};
    const Vector3 probe{0.3f, -1.2f, 2.0f};
    for (float x : xs)
        for (float y : ys)
            for (float z : zs) {
                Quaternion q = Quaternion::euler(x, y, z);
                // Applied to a vector: Z first, then X, then Y.
                Vector3 byHand =
                    Quaternion::angleAxis(y, {0, 1, 0}) *
                    (Quaternion::angleAxis(x, {1, 0, 0}) * (Quaternion::angleAxis(z, {0, 0, 1}) * probe));
                EXPECT_TRUE(math::approx(q * probe, byHand, 1e-3f)) << x << " " << y << " " << z;
                // Wrong orders give other vectors for these angles, so the
                // read-back must name the same rotation.
                Vector3 e = q.eulerAngles();
                // Rotations are compared, not angles: with X at 90 many pairs of Y and Z name the
                // same turn.
                EXPECT_TRUE(math::approx(Quaternion::euler(e), q, 1e-4f)) << x << " " << y << " " << z;
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
            }
    // X is read back in [-90, 90] (as 0..90 and 270..360).
    Vector3 e = Quaternion::euler(100, 0, 0).eulerAngles();
    // 100 about X lies outside the range, so it comes back as 180 - 100 = 80 with half turns about
    // Y and Z.
    EXPECT_TRUE(math::approx(e, {80, 180, 180}, 1e-2f)) << e.x << " " << e.y << " " << e.z;
}

TEST_F(Pose, SetParentKeepsTheWorldPoseUnderNestedRotatedScaledParents) {
    auto& a = GameObject::create("a");
    a.transform().setPosition({1, 2, 3});
    a.transform().setLocalEulerAngles({10, 20, 30});
    a.transform().setLocalScale({2, 2, 2});
    auto& b = GameObject::create("b", &a.transform());
    b.transform().setLocalPosition({0, 5, 0});
    b.transform().setLocalEulerAngles({0, 90, 45});
    // The scales 2 and 0.5 cancel to a world scale of 1, so c keeps a local scale of 3 below b.
    // Scales are equal on the three axes, which avoids a shear that position, rotation and scale
    // could not express.
    b.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto& c = GameObject::create("c");
    c.transform().setPosition({-4, 7, 9});
    c.transform().setEulerAngles({15, 250, 5});
    c.transform().setLocalScale({3, 3, 3});
    const Vector3 wp = c.transform().position();
    const Quaternion wr = c.transform().rotation();
    const Vector3 probe = c.transform().transformPoint({1, 1, 1});

    c.transform().setParent(&b.transform(), true);
    EXPECT_TRUE(math::approx(c.transform().position(), wp, 1e-3f));
    EXPECT_TRUE(math::approx(c.transform().rotation(), wr));
    EXPECT_TRUE(math::approx(c.transform().lossyScale(), {3, 3, 3}, 1e-3f));
    EXPECT_TRUE(math::approx(c.transform().transformPoint({1, 1, 1}), probe, 1e-3f));

    // With no parent, local and world values are the same thing, so the local ones must now equal
    // the pose saved above.
    c.transform().setParent(nullptr, true);
    EXPECT_TRUE(math::approx(c.transform().localPosition(), wp, 1e-3f));
    EXPECT_TRUE(math::approx(c.transform().localRotation(), wr));
    EXPECT_TRUE(math::approx(c.transform().localScale(), {3, 3, 3}, 1e-3f));

    // Without keeping the world pose the local one stays and the world one moves.
    Vector3 lp = c.transform().localPosition();
    c.transform().setParent(&b.transform(), false);
    // Exact, unlike the checks around it, because the local position is not recalculated when the
    // flag is false.
    EXPECT_EQ(c.transform().localPosition(), lp);
    EXPECT_TRUE(math::approx(c.transform().position(), b.transform().transformPoint(lp), 1e-3f));
    EXPECT_TRUE(
        math::approx(c.transform().rotation(), b.transform().rotation() * c.transform().localRotation()));
}

// Holds a vector so that a clone sharing its storage with the original would show when one of the
// two is changed.
struct Data : Component {
    std::vector<int> items;
};

TEST_F(Pose, InstantiatingALiveObjectCopiesItsSubtreeIndependently) {
    auto& root = GameObject::create("hero");
    root.addComponent<Data>().items = {1, 2};
    auto& arm = GameObject::create("arm", &root.transform());
    arm.addComponent<Data>().items = {3};
    GameObject::create("hand", &arm.transform());
    // The root of the copy gets the (Clone) suffix; arm and hand keep their names, so paths inside
    // the copy still work.
    auto& copy = instantiate(root);
    EXPECT_EQ(copy.name(), "hero(Clone)");
    Transform* carm = copy.transform().find("arm");
    ASSERT_NE(carm, nullptr);
    ASSERT_NE(copy.transform().find("arm/hand"), nullptr);
    EXPECT_EQ(copy.transform().find("arm/hand")->gameObject().name(), "hand");
    EXPECT_NE(&carm->gameObject(), &arm);
    EXPECT_EQ(carm->parent(), &copy.transform());
    // Changes the copy in its data and in its children; the original arm must still hold {3} and
    // one child, hand.
    carm->gameObject().getComponent<Data>()->items.push_back(9);
    GameObject::create("extra", carm);
    EXPECT_EQ(arm.getComponent<Data>()->items, (std::vector<int>{3}));
    EXPECT_EQ(arm.transform().childCount(), 1u);
    // Destroying the copy leaves the original whole.
    destroyImmediate(copy);
    EXPECT_EQ(root.transform().find("arm/hand")->gameObject().name(), "hand");
    EXPECT_EQ(root.getComponent<Data>()->items, (std::vector<int>{1, 2}));
}

} // namespace
