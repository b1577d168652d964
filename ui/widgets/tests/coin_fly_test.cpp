#include "battle/objects/battle_show_flag.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_pose.h"
#include "ui/widgets/rig_animation_target.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_coin_shadow_ctrl.h"
#include "ui/zq_ui_mgr.h"

#include <set>

namespace zq {
namespace {

using namespace widgettest;

// The reward box: a UI graphic with a skeleton of two animations that
// records what it is asked to play and when.
struct RigBox : Graphic, RigAnimationTarget {
    struct Play {
        std::string name;
        bool loop;
        double at;
    };
    std::vector<Play> plays;
    const char* typeName() const override { return "RigBox"; }
    bool HasAnimation(std::string_view n) const override { return n == "w" || n == "w1"; }
    void PlayFromSetupPose(std::string_view n, bool loop) override {
        plays.push_back({std::string(n), loop, Engine::current().time().time()});
    }
};

struct Coins : WidgetWorld {
    ZqCoinFlyUtil* util = nullptr;
    RigBox* box = nullptr;
    Transform* start = nullptr;
    Transform* tpl = nullptr;

    // A 3D camera at z -10 looking along +z, a box object 10 in front of it,
    // the window manager's UI camera, and the util with its "Template" coin.
    void build(bool withTemplate = true, bool withUiCamera = true) {
        auto& cam = GameObject::create("cam3d");
        cam.transform().setPosition({0, 0, -10});
        auto& c = cam.addComponent<Camera>();
        c.orthographic = false;
        auto& boxObj = GameObject::create("boxDepth");
        boxObj.transform().setPosition({0, 3, 0});
        auto& uiRoot = GameObject::create("ui_root");
        if (withUiCamera) GameObject::create("ui_camera", &uiRoot.transform()).addComponent<Camera>();
        uiRoot.addComponent<ZqUIMgr>();
        engine->playerLoop().addSystem(Phase::Update, "bus", [] { ZqEventMgr::Instance().Update(); });
        auto& holder = GameObject::create("coins");
        holder.setActive(false);
        if (withTemplate) tpl = &GameObject::create("Template", &holder.transform()).transform();
        util = &holder.addComponent<ZqCoinFlyUtil>();
        util->Init(&cam.transform(), &boxObj.transform());
        holder.setActive(true);
        auto& b = rect("box", &canvas->transform(), {100, 100}, {0.5f, 0.5f}, {0.5f, 0.5f});
        b.setAnchoredPosition({200, 600});
        box = &b.gameObject().addComponent<RigBox>();
        start = &GameObject::create("start").transform();
        start->setPosition({1, 0, 0});
    }
    std::map<std::string, int> kinds(const std::vector<Ref<Transform>>& coins) {
        std::map<std::string, int> n;
        for (auto& c : coins) ++n[c->gameObject().name()];
        return n;
    }
    // A seed whose first draw of range(1, dropCount) is want.
    static std::uint32_t seedDrawing(int want, int dropCount) {
        for (std::uint32_t s = 1;; ++s)
            if (Random(s).range(1, dropCount) == want) return s;
    }
};

TEST_F(Coins, DropCountTwoIsOneOfEachKindAndFiveIsOneToFour) {
    build();
    util->Fly(start, box, 2);
    EXPECT_EQ(kinds(util->coinsOfLastFly()), (std::map<std::string, int>{{"0", 1}, {"1", 1}, {"2", 1}}));
    EXPECT_EQ(util->coinsOfLastFly()[0].get(), tpl) << "the template itself flies first";
    EXPECT_NEAR(util->startPosition().y, 1.4f, 1e-5);
    step(180);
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
    engine->random().reseed(seedDrawing(4, 5));
    util->Fly(start, box, 5);
    ASSERT_EQ(kinds(util->coinsOfLastFly())["0"], 4);
    step(200);
    ASSERT_EQ(util->pooled(0), 4u);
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
    auto handler = EventIntHandler::from([&](std::int32_t v) { opened.push_back({v, engine->time().time()}); });
    ZqEventMgr::Instance().Register(ZqEventType::OPEN_BOX, handler);
    util->Fly(start, box, 2);
    Transform* coin = util->coinsOfLastFly()[1].get();
    EXPECT_EQ(coin->localScale().x, 0.6f);
    double landed = -1;
    float lowest = 10;
    for (int i = 0; i < 300 && box->plays.empty(); ++i) {
        step();
        lowest = std::min(lowest, coin->position().y);
        if (landed < 0 && util->rigCount() == 0 && !util->inFlight(*coin)) landed = engine->time().time();
    }
    ASSERT_EQ(box->plays.size(), 1u);
    EXPECT_EQ(box->plays[0].name, "w1");
    EXPECT_FALSE(box->plays[0].loop);
    EXPECT_EQ(util->rigCount(), 1);
    EXPECT_NEAR(lowest, 0.2f, 0.05f) << "the arc ends 1.2 below the burst point";
    step(120);
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "hidden in the box";
    Camera& cam = *GameObject::find("cam3d")->getComponent<Camera>();
    Vector3 s = cam.WorldToScreenPoint(coin->position());
    Vector3 boxScreen = UiPose::position(box->transform());
    EXPECT_NEAR(s.x, boxScreen.x, 0.5f) << "it flew to the box's point on the screen";
    EXPECT_NEAR(s.y, boxScreen.y, 0.5f);
    EXPECT_NEAR(s.z, util->sceneBoxPosition().z, 1e-3) << "at the box object's depth";
    EXPECT_EQ(util->pooled(1), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 0);
    EXPECT_NEAR(opened[0].second - box->plays[0].at, 0.2, 0.05) << "OPEN_BOX 0.2 s after the opening";
    step(120);
    ASSERT_EQ(box->plays.size(), 2u);
    EXPECT_EQ(box->plays[1].name, "w");
    EXPECT_TRUE(box->plays[1].loop);
    EXPECT_NEAR(box->plays[1].at - box->plays[0].at, 2.8, 0.05) << "3 s after the landing, 2.8 after opening";
    EXPECT_EQ(util->rigCount(), 0);
    ZqEventMgr::Instance().Unregister(ZqEventType::OPEN_BOX, handler);
}

TEST_F(Coins, TwoFliesWithinThreeSecondsIdleOnlyAfterTheSecond) {
    build();
    util->Fly(start, box, 2);
    step(60);
    util->Fly(start, box, 2);
    step(400);
    std::vector<std::string> names;
    for (auto& p : box->plays) names.push_back(p.name + (p.loop ? "~" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"w1", "w1", "w~"}));
    ASSERT_EQ(box->plays.size(), 3u);
    EXPECT_NEAR(box->plays[2].at - box->plays[1].at, 2.8, 0.05) << "3 s after the second fly's first landing";
    EXPECT_EQ(util->rigCount(), 0);
}

TEST_F(Coins, DisabledMidAirTheCoinsArePooledOnce) {
    build();
    util->Fly(start, box, 2);
    step(20);
    util->setEnabled(false);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(util->pooled(k), 1u) << k;
    for (auto& c : util->coinsOfLastFly()) EXPECT_FALSE(c->gameObject().activeSelf());
    util->setEnabled(true);
    step(300);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(util->pooled(k), 1u) << "not a second time: " << k;
    EXPECT_TRUE(box->plays.empty()) << "no coin landed";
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
    util->Fly(start, nullptr, 2);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().back().text.find("no box graphic"), std::string::npos);
}

TEST_F(Coins, RigNamesAreSharedAndReset) {
    EXPECT_EQ(ZqCoinFlyUtil::rigNormalName(), "w");
    EXPECT_EQ(ZqCoinFlyUtil::rigOpenName(), "w1");
    ZqCoinFlyUtil::SetRigName("idle", "open");
    EXPECT_EQ(ZqCoinFlyUtil::rigOpenName(), "open");
    LogCapture log;
    build();
    RigAnimationTarget::Play(box, "open", false);
    EXPECT_TRUE(box->plays.empty()) << "the skeleton has no such animation";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    RigAnimationTarget::Play(nullptr, "w", false);
    resetSingletons();
    EXPECT_EQ(ZqCoinFlyUtil::rigNormalName(), "w");
}

TEST_F(Coins, BezierPointsAndThePath) {
    Vector3 p = ZqCoinFlyUtil::BezierPoint(0.5f, {0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0});
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    Vector3 q = ZqCoinFlyUtil::GetBezierPoint(0.5f, {0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(q.y, 1, 1e-5);
    build();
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
    ctrl.SetShadowHeightPos(1.5f);
    step();
    EXPECT_EQ(shadow.transform().position(), (Vector3{2, 3.5f, 7}));
    EXPECT_LT(Quaternion::angle(shadow.transform().rotation(), Quaternion::euler(90, 0, 0)), 0.01f);
    BattleShowFlag::SetOnGameBattle(true);
    step();
    EXPECT_EQ(shadow.transform().position(), (Vector3{2, 1.5f, 7}));
    BattleShowFlag::SetOnGameBattle(false);
}

} // namespace
} // namespace zq
