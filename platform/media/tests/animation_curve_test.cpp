/*
 * Pins down how an animation curve evaluates, orders its keys and reads them from JSON text.
 * Evaluation runs through a table of curves, each sampled at one time, while the other two tests
 * look at the key list directly. No state passes from one test to the next.
 */
#include "platform/media/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace zq {
namespace {

TEST(AnimationCurve, HermiteSegmentsClampedOutsideTheKeys) {
    struct Case {
        AnimationCurve curve;
        float t, expected;
    };
    // As a key's outgoing tangent, infinity turns the segment into a step: at 0.9 the curve still
    // holds 3 instead of nearing 8.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {AnimationCurve::Linear(0, 0, 1, 1), -3, 0},
        {AnimationCurve::Linear(0, 0, 1, 1), 7, 1},
        {AnimationCurve::Linear(2, 10, 4, 0), 3, 5},
        // Flat tangents: smoothstep between the keys.
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Tangent 2 at both ends of a 0..1 segment from 0 to 1: overshoot and back.
        {AnimationCurve{{0, 0, 0, 2}, {1, 1, 2, 0}}, 0.5f, 0.5f},
        {AnimationCurve{{0, 0, 0, 2}, {1, 1, 2, 0}}, 0.25f, 0.34375f},
        {AnimationCurve{{0, 3, 0, inf}, {1, 8, 0, 0}}, 0.9f, 3},
        {AnimationCurve::Constant(0, 1, 4), 0.5f, 4},
        {AnimationCurve{}, 1, 0},
        {AnimationCurve{{1, 2, 0, 0}}, 0, 2},
    };
    for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << "at " << c.t;
}

TEST(AnimationCurve, KeysStayOrderedByTime) {
    AnimationCurve c{{1, 10, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(c.keys().front().time, 0);
    // The result is the new key's index in time order: 0.5 falls between 0 and 1, hence 1.
    EXPECT_EQ(c.AddKey({0.5f, 5, 0, 0}), 1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
}

TEST(AnimationCurve, ReadsItsContentForm) {
    // A key is two numbers, or four when it gives both tangents; three are refused below.
    auto c = AnimationCurve::FromJson("[[0, 0], [1, 1, 1, 1]]");
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[1], (Keyframe{1, 1, 1, 1}));
    for (const char* bad : {"{}", "[[0]]", "[[0, \"a\"]]", "[[0, 1, 2]]"})
        EXPECT_THROW(AnimationCurve::FromJson(bad), std::invalid_argument) << bad;
}

} // namespace
} // namespace zq
