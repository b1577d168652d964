/*
 * Launches batches of coins through the fly utility and checks, frame by frame, how many fly, the
 * route they take, how the box reacts and when the coins return to their pools. build() has to
 * come before util, start or box is used; Fly then launches a batch, coinsOfLastFly exposes it,
 * and step runs the frames in which coins move, land and are pooled. Animations started on the box
 * are collected in plays with their name, loop flag and time, so the timing checks compare moments
 * instead of frame numbers. The last test leaves the flight aside and covers the shadow
 * controller.
 */
#include "battle/objects/battle_show_flag.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/ui/ui_pose.h"
#include "ui/widgets/tests/coin_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_coin_shadow_ctrl.h"
#include "ui/zq_ui_mgr.h"

#include <set>

namespace zq {
namespace {

using namespace widgettest;

using Coins = CoinWorld;

TEST_F(Coins, DropCountTwoIsOneOfEachKindAndFiveIsOneToFour) {
    build();
    util->Fly(start, box, 2);
    EXPECT_EQ(kinds(util->coinsOfLastFly()), (std::map<std::string, int>{{"0", 1}, {"1", 1}, {"2", 1}}));
    EXPECT_EQ(util->coinsOfLastFly()[0].get(), tpl) << "the template itself flies first";
    EXPECT_NEAR(util->startPosition().y, 1.4f, 1e-5);
    step(180);
    // The count of each kind is drawn at random, so a single batch proves little; eight rounds
    // gather the counts in a set. The 200 frames between rounds give a batch time to land and be
    // pooled before the next one starts.
    std::set<int> seen;
    for (int round = 0; round < 8; ++round) {
        util->Fly(start, box, 5);
        for (auto& [kind, n] : kinds(util->coinsOfLastFly())) {
            EXPECT_GE(n, 1) << kind;
            EXPECT_LE(n, 4) << kind;
            seen.insert(n);
        }
        step(200);
    }
    EXPECT_GT(seen.size(), 1u) << "the counts vary";
}

TEST_F(Coins, FourPooledAndFourWantedTakesTwoAndCopiesTwo) {
    build();
    // The same seed is set again before the second fly, so both flies want four coins of kind "0".
    // The first fills the pool that the second draws on.
    engine->random().reseed(seedDrawing(4, 5));
    util->Fly(start, box, 5);
    ASSERT_EQ(kinds(util->coinsOfLastFly())["0"], 4);
    step(200);
    ASSERT_EQ(util->pooled(0), 4u);
    // Records the transforms that exist before the second fly. A coin found in this set was
    // reused, and one not found was created by that fly.
    std::set<Transform*> before;
    for (std::size_t i = 0; i < tpl->parent()->childCount(); ++i) before.insert(&tpl->parent()->getChild(i));
    engine->random().reseed(seedDrawing(4, 5));
    util->Fly(start, box, 5);
    std::vector<Transform*> zeros;
    for (auto& c : util->coinsOfLastFly())
        if (c->gameObject().name() == "0") zeros.push_back(c.get());
    ASSERT_EQ(zeros.size(), 4u);
    EXPECT_TRUE(before.count(zeros[0]) && before.count(zeros[1])) << "the first two from the pool";
    EXPECT_FALSE(before.count(zeros[2]) || before.count(zeros[3])) << "then two new copies";
    EXPECT_EQ(util->pooled(0), 2u);
}

TEST_F(Coins, CoinsArcDownThenFlyIntoTheBoxWhichOpensAndIdles) {
    build();
    std::vector<std::pair<int, double>> opened;
    // Keeps the event's argument with the engine time, to be set against plays[0].at. The lambda
    // captures locals by reference, so the handler must be unregistered before the test returns.
    auto handler = EventIntHandler::from([&](std::int32_t v) { opened.push_back({v, engine->time().time()}); });
    ZqEventMgr::Instance().Register(ZqEventType::OPEN_BOX, handler);
    util->Fly(start, box, 2);
    Transform* coin = util->coinsOfLastFly()[1].get();
    EXPECT_EQ(coin->localScale().x, 0.6f);
    double landed = -1;
    float lowest = 10;
    // Stops at the first animation or after 300 frames, so a coin that never lands fails the
    // ASSERT below. The burst point is at height 1.4, and an arc ending 1.2 lower gives the 0.2
    // expected for lowest.
    for (int i = 0; i < 300 && plays.empty(); ++i) {
        step();
        lowest = std::min(lowest, coin->position().y);
        if (landed < 0 && util->rigCount() == 0 && !util->inFlight(*coin)) landed = engine->time().time();
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "w1");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(util->rigCount(), 1);
    EXPECT_NEAR(lowest, 0.2f, 0.05f) << "the arc ends 1.2 below the burst point";
    step(120);
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "hidden in the box";
    Camera& cam = *GameObject::find("cam3d")->getComponent<Camera>();
    // The coin moves in the 3D scene while the box belongs to the UI, so their positions can't be
    // compared as they are. Projected through cam3d, the coin's x and y are compared with the box
    // on the screen, and its z with the depth of the scene box.
    Vector3 s = cam.WorldToScreenPoint(coin->position());
    Vector3 boxScreen = UiPose::position(box->transform());
    EXPECT_NEAR(s.x, boxScreen.x, 0.5f) << "it flew to the box's point on the screen";
    EXPECT_NEAR(s.y, boxScreen.y, 0.5f);
    EXPECT_NEAR(s.z, util->sceneBoxPosition().z, 1e-3) << "at the box object's depth";
    EXPECT_EQ(util->pooled(1), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 0);
    EXPECT_NEAR(opened[0].second - plays[0].at, 0.2, 0.05) << "OPEN_BOX 0.2 s after the opening";
    step(120);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].name, "w");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(box->skeleton().setupPoses(), 2) << "each play starts from the setup pose";
    ASSERT_NE(box->AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(box->AnimationState().GetCurrent(0)->animation, "w") << "the idle loop stays on track 0";
    EXPECT_NEAR(plays[1].at - plays[0].at, 2.8, 0.05) << "3 s after the landing, 2.8 after opening";
    EXPECT_EQ(util->rigCount(), 0);
    ZqEventMgr::Instance().Unregister(ZqEventType::OPEN_BOX, handler);
}

TEST_F(Coins, TwoFliesWithinThreeSecondsIdleOnlyAfterTheSecond) {
    build();
    util->Fly(start, box, 2);
    step(60);
    // Starts before the idle of the first fly is due. That idle must give way to the one of the
    // second fly, which is why a single "w~" is expected, the "~" marking a looped play.
    util->Fly(start, box, 2);
    step(400);
    std::vector<std::string> names;
    for (auto& p : plays) names.push_back(p.name + (p.loop ? "~" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"w1", "w1", "w~"}));
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(plays[2].at - plays[1].at, 2.8, 0.05) << "3 s after the second fly's first landing";
    EXPECT_EQ(util->rigCount(), 0);
}

TEST_F(Coins, DisabledMidAirTheCoinsArePooledOnce) {
    build();
    util->Fly(start, box, 2);
    step(20);
    util->setEnabled(false);
    // Pooling happens inside setEnabled(false), with no frame needed in between: one coin of each
    // kind is back at once.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(util->pooled(k), 1u) << k;
    for (auto& c : util->coinsOfLastFly()) EXPECT_FALSE(c->gameObject().activeSelf());
    util->setEnabled(true);
    // Runs long enough for the interrupted flight to have landed. Anything left over from it would
    // show up as a second pooled coin, a box animation or a rig still counted.
    step(300);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(util->pooled(k), 1u) << "not a second time: " << k;
    EXPECT_TRUE(plays.empty()) << "no coin landed";
    EXPECT_EQ(util->rigCount(), 0);
    // The pooled coins fly again, from the pools.
    util->Fly(start, box, 2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(util->pooled(k), 0u);
}

TEST_F(Coins, WhatIsMissingIsNamedAndNothingFlies) {
    struct Case {
        bool tpl, uiCam;
        const char* says;
    };
    const Case cases[] = {{false, true, "no child \"Template\""}, {true, false, "no UI camera"}};
    for (const Case& c : cases) {
        // Each case needs a fresh world with one part left out, so the fixture is torn down and
        // set up by hand. The log is captured from before build, so a message counts whether build
        // or Fly writes it.
        LogCapture log;
        TearDown();
        SetUp();
        build(c.tpl, c.uiCam);
        util->Fly(start, box, 2);
        EXPECT_TRUE(util->coinsOfLastFly().empty());
        bool named = false;
        for (auto& e : log.entries()) named |= e.text.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << c.says;
    }
    LogCapture log;
    // Reuses the world of the last case, which has no UI camera; the null box must still be the
    // last thing reported.
    util->Fly(start, nullptr, 2);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().back().text.find("no box graphic"), std::string::npos);
}

TEST_F(Coins, RigNamesAreSharedAndReset) {
    EXPECT_EQ(ZqCoinFlyUtil::rigNormalName(), "w");
    EXPECT_EQ(ZqCoinFlyUtil::rigOpenName(), "w1");
    // The names are static, so they can be set before build and hold for whatever is built later.
    // resetSingletons brings back the defaults, without which the new names would reach other
    // tests.
    ZqCoinFlyUtil::SetRigName("idle", "open");
    EXPECT_EQ(ZqCoinFlyUtil::rigOpenName(), "open");
    LogCapture log;
    build();
    util->Fly(start, box, 2);
    step(300);
    EXPECT_TRUE(plays.empty()) << "the skeleton has no animation of the new names";
    // A refused animation leaves the skeleton alone: no setup pose is applied.
    EXPECT_EQ(box->skeleton().setupPoses(), 0);
    std::vector<std::string> warned;
    for (auto& e : log.entries())
        if (e.level == LogLevel::Warning) warned.push_back(e.text);
    EXPECT_EQ(warned, (std::vector<std::string>{"PlayRigAnim: the skeleton has no animation open",
                                                 "PlayRigAnim: the skeleton has no animation idle"}))
        << "both are asked for by their new names and refused";
    resetSingletons();
    EXPECT_EQ(ZqCoinFlyUtil::rigNormalName(), "w");
}

TEST_F(Coins, BezierPointsAndThePath) {
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8, so y = 3/8 × 4 + 3/8 × 4 = 3. The
    // quadratic weights below are 1/4, 1/2, 1/4, so y = 1/2 × 2 = 1.
    Vector3 p = ZqCoinFlyUtil::BezierPoint(0.5f, {0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0});
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    Vector3 q = ZqCoinFlyUtil::GetBezierPoint(0.5f, {0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(q.y, 1, 1e-5);
    build();
    // The midpoint of the two ends is (1, -0.5), so the raised control point lies at a height
    // between 0.5 and 0.7.
    auto path = util->Path({0, 0, 0}, {2, -1, 0}, 0.5f, 6);
    ASSERT_EQ(path.size(), 6u);
    EXPECT_NEAR(path.back().x, 2, 1e-5) << "the last point is the end";
    EXPECT_NEAR(path.back().y, -1, 1e-5);
    // The control point is the midpoint raised by 1 to 1.2: the arc rises
    // above the start before it falls to the end.
    EXPECT_GT(path[1].y, 0.0f);
    EXPECT_GT(path[1].y, path[4].y);
}

TEST_F(Coins, ShadowsLieUnderTheirCoinOrOnTheBattlePlane) {
    auto& coin = GameObject::create("coin");
    coin.transform().setPosition({2, 5, 7});
    auto& shadow = GameObject::create("shadow");
    auto& ctrl = coin.addComponent<ZqCoinShadowCtrl>();
    ctrl.Shadow = &shadow.transform();
    // The value is read in two ways. Outside a battle it is a distance below the coin, 5 - 1.5 =
    // 3.5; in a battle it is the shadow's own height, 1.5, whatever the coin's height.
    ctrl.SetShadowHeightPos(1.5f);
    step();
    EXPECT_EQ(shadow.transform().position(), (Vector3{2, 3.5f, 7}));
    EXPECT_LT(Quaternion::angle(shadow.transform().rotation(), Quaternion::euler(90, 0, 0)), 0.01f);
    BattleShowFlag::SetOnGameBattle(true);
    step();
    EXPECT_EQ(shadow.transform().position(), (Vector3{2, 1.5f, 7}));
    // The flag is static and would otherwise stay set for the tests that follow.
    BattleShowFlag::SetOnGameBattle(false);
}

} // namespace
} // namespace zq
