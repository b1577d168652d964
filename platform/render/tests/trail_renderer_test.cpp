/*
 * Checks the path a TrailRenderer keeps by moving its object and stepping the engine 0.1 s at a
 * time. The tests read the points back after the steps to see when one is added, when it expires,
 * and what clearing, disabling and copying do to the path.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Trail : ::testing::Test {
    // Declared first, so the engine exists before the object and its trail are made.
    Engine engine;
    GameObject& go = GameObject::create("comet");
    TrailRenderer& trail = go.addComponent<TrailRenderer>();
    // One frame of 0.1 s with the object moved to x first.
    void moveTo(float x) {
        go.transform().setPosition({x, 0, 0});
        engine.step(0.1);
    }
};

// A point once the object moved far enough, each kept `time` seconds.
TEST_F(Trail, FollowsItsObjectAndForgetsOldPoints) {
    // Lies between three and four steps, so rounding in the summed time cannot decide whether a
    // point is dropped.
    trail.time = 0.35f;
    trail.minVertexDistance = 0.5f;
    moveTo(0);
    moveTo(0.2f); // too close to the last point
    moveTo(1);
    ASSERT_EQ(trail.positionCount(), 2);
    EXPECT_EQ(trail.GetPosition(1).x, 1);
    moveTo(2);
    EXPECT_EQ(trail.positionCount(), 3);
    moveTo(3); // the first point is 0.4 s old
    ASSERT_EQ(trail.positionCount(), 3);
    EXPECT_EQ(trail.GetPosition(0).x, 1);
    EXPECT_EQ(trail.GetPosition(2).x, 3);
    EXPECT_EQ(trail.GetPosition(9).x, 0) << "outside the path";
}

TEST_F(Trail, ClearDropsThePathAndItStartsAgainWhereTheObjectIs) {
    for (float x : {0.f, 1.f, 2.f}) moveTo(x);
    ASSERT_EQ(trail.positionCount(), 3);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(trail.clears(), 1);
    // The object has not moved since its last point, but an empty path takes a point whatever the
    // distance.
    moveTo(2);
    ASSERT_EQ(trail.positionCount(), 1);
    EXPECT_EQ(trail.GetPosition(0).x, 2);
}

TEST_F(Trail, NotEmittingDisabledOrCopiedAddsNothing) {
    trail.emitting = false;
    moveTo(1);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    moveTo(2);
    trail.setEnabled(false);
    moveTo(3);
    EXPECT_EQ(trail.positionCount(), 1) << "a disabled trail is not stepped";
    trail.setEnabled(true);
    // Differs from the default of 5, so the copy's value must come from the original.
    trail.time = 9;
    GameObject& copy = instantiate(go, nullptr);
    auto* copied = copy.getComponent<TrailRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->positionCount(), 0) << "a copy starts without a path";
    EXPECT_EQ(copied->time, 9);
    moveTo(4);
    EXPECT_EQ(copied->positionCount(), 1);
    // The points at x = 2 and x = 4; nothing was added while the trail was disabled at 3.
    EXPECT_EQ(trail.positionCount(), 2);
}

} // namespace
} // namespace zq
