/*
 * Checks how a route of waypoints becomes a drawn line: how much shows at once, how the rest grows
 * with time, and what happens on pause, reset, replay and destruction. A test sets a stop index
 * and calls Play on the component, moves time forward with the fixture, then reads the result from
 * the manager's record, which is found by route name. That record and the current component are
 * singletons shared by the routes, so each fixture clears them when it ends. The last test covers
 * the point storage of LineRenderer alone.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "world/fx/zq_line_renderer.h"
#include "world/fx/zq_line_renderer_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

Vector3 waypointAt(int i) { return {10.f * static_cast<float>(i), 0, 0}; }

// A canvas (sorting order 7) with a route of five waypoints along x, and a
// separate parent for the lines. Frames of 50 ms.
struct Route {
    // Members are built in this order, so the engine exists before the tween manager that takes it
    // and before the first GameObject::create in the initialiser list.
    Engine engine;
    TweenManager tweens{engine};
    LogCapture log;
    GameObject& host;
    GameObject& parent;
    ZqLineRenderer* route = nullptr;
    std::vector<GameObject*> points;

    explicit Route(const std::string& name = "map")
        : host(GameObject::create(name)), parent(GameObject::create("lines")) {
        host.addComponent<Canvas>().sortingOrder = 7;
        route = &host.addComponent<ZqLineRenderer>();
        for (int i = 0; i < 5; ++i) {
            // The waypoints are not children of the host, so they outlive it; a later test
            // destroys the host and hands the same points to another component.
            points.push_back(&GameObject::create("p" + std::to_string(i)));
            points.back()->transform().setPosition(waypointAt(i));
            route->addPointList.emplace_back(points.back()->transform());
        }
        // With the lines under a parent of their own, destroying the host does not remove them by
        // hierarchy, and a test can count what the component's own clean-up leaves.
        route->lineParent = Ref<Transform>(parent.transform());
    }
    // The destructor body runs before the members are destroyed, so the singletons are reset while
    // the engine is still alive.
    ~Route() { resetSingletons(); }

    // Runs frames up to the time (seconds since the fixture began).
    void until(double t) {
        // The time is absolute, not a duration: until(0.45) followed by until(0.75) runs 9 frames
        // and then 6. The small tolerance absorbs the rounding of repeated 0.05 additions, which
        // could otherwise cost one frame too many.
        while (elapsed + 1e-9 < t) {
            engine.step(0.05);
            elapsed += 0.05;
        }
    }
    ZqLineRendererItemInfo& info(const std::string& name) {
        auto* i = ZqLineRendererMgr::Instance().Find(name);
        EXPECT_NE(i, nullptr) << name;
        return *i;
    }
    // Returns the main line of the route, not the background one. ResetPoint destroys that object,
    // so a reference from here must not be kept across a reset.
    LineRenderer& line(const std::string& name) { return *info(name).curLineItem.get()->lineRenderer.get(); }
    double elapsed = 0;
};

// The count is asserted first so that the loop cannot index past the stored positions. A failed
// assert leaves this helper, not the calling test.
void expectPoints(const LineRenderer& line, std::vector<Vector3> want) {
    ASSERT_EQ(line.positionCount(), static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(math::approx(line.positions()[i], want[i], 1e-3f))
            << "point " << i << ": " << line.positions()[i].x << " for " << want[i].x;
}

TEST(RouteLines, PlayPicksTheMaterialByIndexAndFallsBackToSpritesDefault) {
    Route r;
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>();
    r.route->materialList = {m0, m1};
    r.route->Play("a", -1);
    EXPECT_EQ(r.line("a").sharedMaterial, m0) << "a negative index counts as 0";
    // Two materials make 0 and 1 the valid indices, so 5 is past the end and a new default
    // material is expected instead of the last entry.
    r.route->Play("b", 5);
    ASSERT_TRUE(r.line("b").sharedMaterial);
    EXPECT_EQ(r.line("b").sharedMaterial->shaderName(), "Sprites/Default");
    EXPECT_NE(r.line("b").sharedMaterial, r.line("a").sharedMaterial);
    // Each line object sits under the parent, on the UI layer, sorted above the canvas.
    LineRenderer& main = r.line("a");
    EXPECT_EQ(main.transform().parent(), &r.parent.transform());
    EXPECT_EQ(main.gameObject().name(), "line");
    // The canvas has order 7: the background line shares it and the main line takes 7 + 1 = 8,
    // which keeps it in front of its background.
    EXPECT_EQ(main.sortingOrder, 8);
    EXPECT_EQ(r.info("a").curBgLineItem.get()->lineRenderer.get()->sortingOrder, 7);
    EXPECT_FLOAT_EQ(main.startWidth, 0.01f);
    EXPECT_FLOAT_EQ(main.endWidth, 0.01f);
    EXPECT_FALSE(main.loop);
    EXPECT_EQ(r.info("a").curLineItem.get()->name, "a_line");
    EXPECT_TRUE(r.log.contains("ZqLineRenderer - Play a, index: -1"));
    EXPECT_TRUE(r.log.contains("ZqLineRendererMgr CreateLine: a, materialIndex: -1"));
    EXPECT_TRUE(r.log.contains("ZqLineRendererMgr new _instance"));
}

TEST(RouteLines, SyncedPointsDrawAtOnceAndLaterOnesGrowOnePerInterval) {
    Route r;
    // The stop index counts waypoints: 3 means waypoints 0, 1 and 2. With syncPoint left on, Play
    // draws these at once, while the background line takes the full route whatever the index.
    r.route->UpdateStopIndex("r", 3);
    r.route->Play("r", 0);
    expectPoints(r.line("r"), {waypointAt(0), waypointAt(1), waypointAt(2)});
    LineRenderer& bg = *r.info("r").curBgLineItem.get()->lineRenderer.get();
    expectPoints(bg, {waypointAt(0), waypointAt(1), waypointAt(2), waypointAt(3), waypointAt(4)});
    // currentIndex is the next waypoint to add, so after three synced points it is 3.
    EXPECT_EQ(r.info("r").currentIndex, 3);

    // Raising the index on a playing route leaves waypoints 3 and 4 to grow, without another Play.
    r.route->UpdateStopIndex("r", 5);
    EXPECT_TRUE(r.log.contains("ZqLineRenderer - UpdateStopIndex r, index: 5"));
    r.until(0.45);
    EXPECT_EQ(r.line("r").positionCount(), 3) << "nothing before the first interval";
    r.until(0.75);
    ASSERT_EQ(r.line("r").positionCount(), 4) << "waypoint 3 grows";
    // The new point is added at once and then travels from waypoint 2 (x = 20) towards waypoint 3
    // (x = 30), so halfway its x lies between the two.
    const float x3 = r.line("r").positions()[3].x;
    EXPECT_GT(x3, 20.f);
    EXPECT_LT(x3, 30.f);
    EXPECT_TRUE(r.info("r").curLineItem.get()->isDo);
    r.until(1.25);
    ASSERT_EQ(r.line("r").positionCount(), 5) << "waypoint 4 one interval later";
    EXPECT_LT(r.line("r").positions()[3].x, 30.f) << "the first growth still runs (speed 1 s)";
    // Growths overlap because one lasts longer than the interval. The second begins at the final
    // place of waypoint 3, not at where that point is drawn now, so x is at least 30 here while
    // point 3 is still short of it.
    EXPECT_GE(r.line("r").positions()[4].x, 30.f) << "the second starts from waypoint 3";
    r.until(2.6);
    expectPoints(r.line("r"), {waypointAt(0), waypointAt(1), waypointAt(2), waypointAt(3), waypointAt(4)});
    EXPECT_FALSE(r.info("r").curLineItem.get()->isDo);
    EXPECT_EQ(r.info("r").currentIndex, 5);
    EXPECT_TRUE(r.log.contains("ZqLineRendererItem r_line reached point 4"));
}

TEST(RouteLines, WithoutSyncTheFirstStepAddsAPointAndTheSecondGrowsASegment) {
    Route r;
    r.route->syncPoint = false;
    r.route->addBgLine = false;
    r.route->UpdateStopIndex("r", 2);
    r.route->Play("r", 0);
    // Without the sync even the points below the stop index wait for the routine, so the line
    // starts empty. The first step has no earlier point to grow from and places waypoint 0
    // directly; the second moves from x = 0 to x = 10.
    EXPECT_EQ(r.line("r").positionCount(), 0);
    r.until(0.75);
    expectPoints(r.line("r"), {waypointAt(0)});
    r.until(1.25);
    ASSERT_EQ(r.line("r").positionCount(), 2);
    EXPECT_GT(r.line("r").positions()[1].x, 0.f);
    EXPECT_LT(r.line("r").positions()[1].x, 10.f);
    r.until(3);
    expectPoints(r.line("r"), {waypointAt(0), waypointAt(1)});
    EXPECT_EQ(r.info("r").curBgLineItem.get(), nullptr);
}

TEST(RouteLines, AStopIndexPastTheWaypointsGrowsToTheLastOne) {
    Route r;
    // Nine is more than the five waypoints there are. The sync stops at the fifth, and the two
    // seconds that follow add nothing.
    r.route->UpdateStopIndex("r", 9);
    r.route->Play("r", 0);
    expectPoints(r.line("r"), {waypointAt(0), waypointAt(1), waypointAt(2), waypointAt(3), waypointAt(4)});
    r.until(2);
    EXPECT_EQ(r.line("r").positionCount(), 5);
}

TEST(RouteLines, OfTwoRoutesOnlyThePlayedLastGrows) {
    Route r;
    GameObject& other = GameObject::create("other");
    other.addComponent<Canvas>();
    auto& second = other.addComponent<ZqLineRenderer>();
    // Both routes get the same waypoints, stop index and sync setting, so a difference in their
    // point counts can come only from which component is the current one.
    second.addPointList = r.route->addPointList;
    second.syncPoint = r.route->syncPoint = false;
    r.route->UpdateStopIndex("a", 3);
    second.UpdateStopIndex("b", 3);
    r.route->Play("a", 0);
    second.Play("b", 0);
    EXPECT_EQ(ZqLineRenderer::Instance(), &second);
    r.until(2.6);
    EXPECT_EQ(r.line("a").positionCount(), 0);
    EXPECT_EQ(r.line("b").positionCount(), 3);
}

TEST(RouteLines, PauseStopsGrowthAndTheNextPlayStartsAFreshRoutine) {
    Route r;
    r.route->syncPoint = false;
    r.route->UpdateStopIndex("r", 5);
    r.route->Play("r", 0);
    // The handle is kept to tell a resumed routine from a replaced one: unpausing must leave it
    // equal, while a new Play must stop it and store another.
    const RoutineHandle first = r.info("r").routine;
    EXPECT_TRUE(first.running());
    r.until(0.75);
    EXPECT_EQ(r.line("r").positionCount(), 1);
    r.route->Puase("r", true);
    EXPECT_TRUE(r.log.contains("ZqLineRenderer - Puase r"));
    r.until(2.25);
    EXPECT_EQ(r.line("r").positionCount(), 1) << "paused";
    r.route->Puase("r", false);
    EXPECT_TRUE(r.info("r").isAddPoint);
    EXPECT_EQ(r.info("r").routine, first) << "unpausing starts no routine";
    r.route->Puase("r", true);
    r.route->Play("r", 0);
    EXPECT_FALSE(first.running());
    EXPECT_TRUE(r.info("r").routine.running());
    EXPECT_NE(r.info("r").routine, first);
    // The old routine has to be stopped, not just forgotten; two running side by side would add
    // points at double pace.
    EXPECT_EQ(r.route->runningRoutineCount(), 1u);
    r.until(2.85);
    EXPECT_EQ(r.line("r").positionCount(), 2) << "grows again";
}

TEST(RouteLines, ResetRemovesTheLinesAndDestroyingTheComponentTheRoute) {
    Route r;
    r.route->UpdateStopIndex("r", 2);
    r.route->Play("r", 0);
    // These references turn null once their object is destroyed, which lets the test look at the
    // lines after the record has let go of them.
    Ref<GameObject> main(r.info("r").curLineItem.get()->gameObject());
    Ref<GameObject> bg(r.info("r").curBgLineItem.get()->gameObject());
    r.route->ResetPoint("r", false);
    // The frame that follows is needed before the check, since the destruction is looked for after
    // the engine has stepped.
    r.until(0.05);
    EXPECT_EQ(main.get(), nullptr);
    EXPECT_NE(bg.get(), nullptr) << "the background line stays without isIncludeBg";
    EXPECT_EQ(r.info("r").currentIndex, 0);
    r.route->ResetPoint("r", false);
    EXPECT_TRUE(r.log.contains("ZqLineRenderer - ResetPoint r"));

    // Playing again gives the route a main line once more, so the destruction below has both a new
    // main line and the older background line to remove.
    r.route->Play("r", 0);
    destroy(r.host);
    r.until(0.1);
    EXPECT_EQ(ZqLineRendererMgr::Instance().Find("r"), nullptr);
    EXPECT_EQ(bg.get(), nullptr);
    EXPECT_EQ(r.parent.transform().childCount(), 0u);
    EXPECT_TRUE(r.log.contains("ZqLineRenderer OnDestroy, route: r"));
    EXPECT_EQ(ZqLineRenderer::Instance(), nullptr);
}

TEST(RouteLines, ARouteLeftByADestroyedComponentGoesToTheNextThatPlaysIt) {
    Route r;
    r.route->Play("kept", 0);
    r.route->Play("last", 0);
    destroy(r.host);
    // The record of "kept" outlives its component. Play on another component must therefore take
    // over the record and start the routine on itself, or the route would never grow again.
    r.until(0.1);
    ASSERT_NE(ZqLineRendererMgr::Instance().Find("kept"), nullptr) << "only the route played last goes";
    GameObject& other = GameObject::create("other");
    other.addComponent<Canvas>();
    auto& next = other.addComponent<ZqLineRenderer>();
    next.addPointList = {Ref<Transform>(r.points[0]->transform()), Ref<Transform>(r.points[1]->transform())};
    next.syncPoint = false;
    next.UpdateStopIndex("kept", 2);
    next.Play("kept", 0);
    EXPECT_EQ(r.info("kept").lineRenderer.get(), &next);
    EXPECT_TRUE(r.info("kept").routine.running());
    // Play came at 0.1 s, so 1.2 s remain, enough for two steps: the index reaches the stop index
    // 2.
    r.until(1.3);
    EXPECT_EQ(r.info("kept").currentIndex, 2);
}

TEST(RouteLines, ARemovedRouteTakesItsRoutineWithIt) {
    Route r;
    r.route->syncPoint = false;
    r.route->UpdateStopIndex("r", 5);
    r.route->Play("r", 0);
    // The record goes while its routine is still waiting. If that routine survived, it would also
    // step the new record of the same name, and currentIndex would be 2 instead of 1 at 0.75 s.
    ZqLineRendererMgr::Instance().DestroyAll("r");
    EXPECT_EQ(r.route->runningRoutineCount(), 0u);
    r.route->UpdateStopIndex("r", 5);
    r.route->Play("r", 0);
    EXPECT_EQ(r.route->runningRoutineCount(), 1u);
    r.until(0.75);
    EXPECT_EQ(r.info("r").currentIndex, 1) << "one step per interval, not two";
}

TEST(RouteLines, ALineRendererKeepsItsPointsAndCountsChanges) {
    Engine engine;
    LogCapture log;
    auto& line = GameObject::create("l").addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.SetPosition(1, {1, 2, 3});
    // With two points the valid indices are 0 and 1, so this write is logged and dropped.
    line.SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.contains("LineRenderer.SetPosition: index 2 out of bounds (2 points)"));
    EXPECT_TRUE(math::approx(line.GetPosition(1), {1, 2, 3}));
    // Three values for two points: the extra one is ignored and the count stays, since only
    // setPositionCount changes the size. Growing it later fills the new point with zeros.
    line.SetPositions({{4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_TRUE(math::approx(line.GetPosition(1), {5, 0, 0}));
    line.setPositionCount(3);
    EXPECT_TRUE(math::approx(line.GetPosition(2), {0, 0, 0}));
    // The four changes are the two count changes, the accepted SetPosition and SetPositions. The
    // rejected write does not count.
    EXPECT_EQ(line.pointChanges(), 4);
}

} // namespace
} // namespace zq
