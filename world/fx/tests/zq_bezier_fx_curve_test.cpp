/*
 * Checks objects that fly along sampled fifth-degree Bézier curves, with staggered starts measured
 * in seconds and progress measured in frames. The component samples its curves once, when it
 * wakes, and StartPlayFxAni then sends one object down each curve, reporting starts and arrivals
 * by index through callbacks. The fixture records these indices together with the frame they came
 * in, so tests can compare both order and duration. The content must be complete before the
 * component wakes, because the samples and the validity check are made at that point.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "world/fx/zq_bezier_fx_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

// Curve c has control points P_k = (k, c, k * k) (its root a child of the
// holder), and each curve one moving object. The component wakes when the
// holder is shown.
struct Curves {
    Engine engine;
    LogCapture log;
    GameObject& holder;
    ZqBezierFxCurve* curve = nullptr;
    std::vector<GameObject*> movers;
    std::vector<int> started, ended;
    std::vector<std::int64_t> startFrame, endFrame;
    std::int64_t frame = 0;

    explicit Curves(int count, int pointCount = 100, int controlPoints = 6)
        : holder(GameObject::create("fx")) {
        // The holder stays inactive until the lists below are filled; a component that woke
        // earlier would sample empty lists.
        holder.setActive(false);
        curve = &holder.addComponent<ZqBezierFxCurve>();
        curve->_pointCount = pointCount;
        for (int c = 0; c < count; ++c) {
            GameObject& root = GameObject::create("curve" + std::to_string(c), &holder.transform());
            for (int k = 0; k < controlPoints; ++k)
                GameObject::create("p" + std::to_string(k), &root.transform())
                    .transform()
                    .setPosition({static_cast<float>(k), static_cast<float>(c), static_cast<float>(k * k)});
            curve->_curveRootPointList.emplace_back(root.transform());
            // The moving objects stand outside the holder, so their active state is changed by the
            // component alone.
            movers.push_back(&GameObject::create("mover" + std::to_string(c)));
            curve->_movePoint.emplace_back(*movers.back());
        }
        holder.setActive(true);
    }
    ~Curves() { resetSingletons(); }

    void start(bool withEnd = true) {
        curve->StartPlayFxAni(
            [this](int i) {
                started.push_back(i);
                startFrame.push_back(frame);
            },
            withEnd ? ZqBezierFxCurve::IndexCallback([this](int i) {
                ended.push_back(i);
                endFrame.push_back(frame);
            })
                    : nullptr);
    }
    void step(double dt) {
        // The counter goes up before the engine steps, so a callback fired within the step records
        // the number of that same frame.
        ++frame;
        engine.step(dt);
    }
};

// A direct sum of the Bernstein terms, kept apart from the tested code as a reference. For curve 1
// at t = 0.5 the weights are 1, 5, 10, 10, 5 and 1 over 32, which gives the point (2.5, 1, 7.5).
// At the ends pow(0, 0) is 1, so t = 0 gives the first control point and t = 1 the last.
Vector3 bernstein(const std::array<Vector3, 6>& p, float t) {
    static const float choose[] = {1, 5, 10, 10, 5, 1};
    Vector3 sum{};
    for (int k = 0; k < 6; ++k)
        sum = sum + p[static_cast<std::size_t>(k)] * (choose[k] * std::pow(1 - t, static_cast<float>(5 - k)) *
                                                      std::pow(t, static_cast<float>(k)));
    return sum;
}

TEST(BezierFxCurve, SamplesFollowTheQuinticBernsteinForm) {
    const std::array<Vector3, 6> p = {Vector3{0, 0, 0}, {1, 3, 0}, {2, -1, 4},
                                      {5, 2, 2},        {3, 3, 3}, {6, 0, 1}};
    for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f})
        EXPECT_TRUE(math::approx(ZqBezierFxCurve::BezierPoint(p, t), bernstein(p, t), 1e-4f)) << t;
    // Values outside 0 to 1 are clamped to the end points; the curve is not extended past them.
    EXPECT_TRUE(math::approx(ZqBezierFxCurve::BezierPoint(p, -1), p[0]));
    EXPECT_TRUE(math::approx(ZqBezierFxCurve::BezierPoint(p, 2), p[5]));

    Curves c(2);
    ASSERT_EQ(c.curve->_curvePointList.size(), 2u);
    // A point count of 100 means 100 segments, so 101 samples with both ends included; sample j
    // lies at t = j / 100.
    ASSERT_EQ(c.curve->_curvePointList[1].size(), 101u);
    std::array<Vector3, 6> second{};
    for (int k = 0; k < 6; ++k)
        second[static_cast<std::size_t>(k)] = {static_cast<float>(k), 1, static_cast<float>(k * k)};
    for (int j : {0, 37, 100})
        EXPECT_TRUE(math::approx(c.curve->_curvePointList[1][static_cast<std::size_t>(j)],
                                 bernstein(second, j / 100.f), 1e-4f));
    EXPECT_TRUE(c.curve->_isTrue) << "the run starts when the component wakes";
}

TEST(BezierFxCurve, ObjectsStartAfterPointFourAndPointSixSeconds) {
    {
        Curves c(2);
        c.start();
        // Hidden objects are already placed on the first sample of their curve, so they do not
        // flash at an old position when they are shown.
        EXPECT_FALSE(c.movers[0]->activeSelf()) << "hidden at the start of a run";
        EXPECT_TRUE(math::approx(c.movers[1]->transform().position(), c.curve->_curvePointList[1][0]));
        // The checks fall at 0.35, 0.45, 0.55 and 0.65 s, between the start times 0.4 and 0.6, so
        // rounding in the added frame times cannot change the outcome.
        for (int i = 0; i < 7; ++i) c.step(0.05);
        EXPECT_TRUE(c.started.empty()) << "0.35 s";
        c.step(0.1);
        EXPECT_EQ(c.started, std::vector<int>{0}) << "0.45 s";
        EXPECT_TRUE(c.movers[0]->activeSelf());
        EXPECT_TRUE(math::approx(c.movers[0]->transform().position(), c.curve->_curvePointList[0][0]))
            << "first step at sample 0";
        c.step(0.1);
        EXPECT_EQ(c.started, std::vector<int>{0}) << "0.55 s";
        c.step(0.1);
        EXPECT_EQ(c.started, (std::vector<int>{0, 1})) << "0.65 s";
    }
    Curves burst(3);
    burst.start();
    // The starts of all three objects lie within this single frame; they must be caught up in
    // index order instead of one per frame.
    burst.step(1.0);
    EXPECT_EQ(burst.started, (std::vector<int>{0, 1, 2})) << "one long frame starts several";
}

TEST(BezierFxCurve, EachObjectTakesPointCountFramesWhateverTheRate) {
    for (double rate : {60.0, 30.0}) {
        SCOPED_TRACE(rate);
        Curves c(2);
        c.start();
        // The limit of 400 frames keeps a run that never ends from hanging the test. At 60 frames
        // a second the second object starts after about 36 frames and needs 100 more.
        for (int i = 0; i < 400 && c.curve->_isTrue; ++i) c.step(1 / rate);
        ASSERT_EQ(c.ended, (std::vector<int>{0, 1}));
        // Progress is one step per frame, so the same flight lasts about 1.67 s at 60 frames a
        // second and 3.33 s at 30.
        EXPECT_EQ(c.endFrame[0] - c.startFrame[0], 100);
        EXPECT_EQ(c.endFrame[1] - c.startFrame[1], 100);
        EXPECT_FALSE(c.curve->_isTrue);
        EXPECT_FALSE(c.movers[0]->activeSelf()) << "hidden when the next one arrived";
        EXPECT_FALSE(c.movers[1]->activeSelf()) << "the last one hides at its own arrival";
        EXPECT_FALSE(c.curve->_startCallback);
    }
}

TEST(BezierFxCurve, TheLastStepStandsAtNinetyNinePercentOfTheLastChord) {
    // Two curves are needed here: an object that is last in the run hides at its own arrival, and
    // its resting place could not be checked as visible.
    Curves c(2);
    c.start();
    while (c.curve->_nodeIndex[0] <= 100) c.step(1 / 60.0);
    const auto& s = c.curve->_curvePointList[0];
    EXPECT_TRUE(math::approx(c.movers[0]->transform().position(), s[99] + (s[100] - s[99]) * 0.99f, 1e-4f));
    // The first step is made in the start frame, so the hundredth comes 99 frames later, and the
    // arrival is reported in the frame after that.
    c.step(1 / 60.0);
    EXPECT_EQ(c.ended, std::vector<int>{0});
    EXPECT_TRUE(c.movers[0]->activeSelf()) << "stays at its last place until the next arrives";
}

TEST(BezierFxCurve, MovingAControlPointAfterStartUpChangesNothing) {
    Curves c(1);
    const auto before = c.curve->_curvePointList[0];
    // The control point is moved after the samples were taken. The full run that follows must use
    // the stored samples and not rebuild them.
    c.curve->_controlPointList[0][3].get()->setPosition({50, 50, 50});
    c.start();
    for (int i = 0; i < 200; ++i) c.step(1 / 60.0);
    EXPECT_EQ(c.curve->_curvePointList[0].size(), before.size());
    for (std::size_t j = 0; j < before.size(); ++j)
        EXPECT_TRUE(math::approx(c.curve->_curvePointList[0][j], before[j]));
}

TEST(BezierFxCurve, OneObjectHidesAndEndsInTheSameFrame) {
    // A single object is the first and the last at once, so no later arrival can hide it; it has
    // to hide itself.
    Curves c(1, 3);
    c.start();
    int frames = 0;
    while (c.ended.empty() && frames++ < 100) c.step(0.25);
    ASSERT_EQ(c.ended, std::vector<int>{0});
    EXPECT_FALSE(c.movers[0]->activeSelf());
    EXPECT_FALSE(c.curve->_isTrue);
}

TEST(BezierFxCurve, WithoutAnEndCallbackTheRunNeverEnds) {
    Curves c(2, 5);
    c.start(false);
    // Sixty frames are far more than the five steps each object needs, so the run is still marked
    // as active because nothing ends it, not for lack of time.
    for (int i = 0; i < 60; ++i) c.step(0.1);
    EXPECT_TRUE(c.curve->_isTrue);
    EXPECT_TRUE(c.ended.empty());
    EXPECT_TRUE(c.movers[0]->activeSelf()) << "stays visible at its end";
    EXPECT_TRUE(c.movers[1]->activeSelf());
    // The index stops one past the point count, 5 + 1 = 6, and does not go on rising while the run
    // stays open.
    EXPECT_EQ(c.curve->_nodeIndex[1], 6);
}

TEST(BezierFxCurve, ARestartFromACallbackBeginsAgainWithTheNewCallbacks) {
    Curves c(2);
    std::vector<int> second;
    // The restart happens inside the start callback and replaces that very callback while it is
    // running, so the component has to cope with its stored callbacks changing in mid-call.
    c.curve->StartPlayFxAni(
        [&](int) { c.curve->StartPlayFxAni([&](int i) { second.push_back(i); }, nullptr); }, nullptr);
    // This frame passes both start times, 0.4 and 0.6 s. The restart at the first one must also
    // drop the rest of the frame for the old run, or the new callback would be called here
    // already.
    c.step(0.7);
    EXPECT_TRUE(second.empty()) << "the restarted run waits its own 0.4 s";
    EXPECT_EQ(c.curve->_nodeIndex[0], 1);
    c.step(0.7);
    EXPECT_EQ(second, (std::vector<int>{0, 1}));
}

TEST(BezierFxCurve, ContentThatCannotRunGivesOneErrorAndNoRun) {
    {
        Curves c(2, 100, 5);
        // Both roots have five control points, yet one error is expected: the first bad root ends
        // the check.
        EXPECT_EQ(c.log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(c.log.contains("the curve root curve0 has 5 control points, six are needed"));
        EXPECT_FALSE(c.curve->_isTrue);
        // A later start must be refused too. Even a full second, past both start times, brings no
        // callback.
        c.start();
        c.step(1);
        EXPECT_TRUE(c.started.empty());
        EXPECT_FALSE(c.curve->_isTrue);
    }
    {
        Engine engine;
        LogCapture log;
        GameObject& holder = GameObject::create("fx");
        holder.setActive(false);
        auto& curve = holder.addComponent<ZqBezierFxCurve>();
        // There is one moving object and no curve root, so object 0 has nothing to follow.
        curve._movePoint.emplace_back(GameObject::create("lonely"));
        holder.setActive(true);
        EXPECT_TRUE(log.contains("the moving object lonely has no curve"));
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
        curve.StartPlayFxAni([](int) {}, [](int) {});
        EXPECT_FALSE(curve._isTrue);
    }
    // Raised to 1, the count gives a single segment and two samples, the two ends of the curve,
    // and the run still reaches its end callback.
    Curves zero(1, 0);
    EXPECT_EQ(zero.curve->_curvePointList[0].size(), 2u) << "a point count below 1 counts as 1";
    zero.start();
    int frames = 0;
    while (zero.ended.empty() && frames++ < 50) zero.step(0.25);
    EXPECT_EQ(zero.ended, std::vector<int>{0});
}

} // namespace
} // namespace zq
