/*
 * Checks the conversions between a legacy animation state's seconds and its clip-relative values,
 * using one clip of 2 s and one of no length. No step is run; the test sets fields and reads the
 * derived values.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/legacy_animation.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(LegacyAnimationState, LengthTimeAndNormalisedSpeedFollowTheClip) {
    LogCapture log;
    Engine engine;
    auto& a = GameObject::create("hero").addComponent<Animation>();
    a.AddClip({"idle", 2, WrapMode::Loop});
    a.AddClip({"pose", 0, WrapMode::Once});
    ASSERT_EQ(a.states().size(), 2u);
    EXPECT_EQ(a.states()[0].clip.name, "idle");
    AnimationState& idle = *a.GetState("idle");
    EXPECT_FLOAT_EQ(idle.length(), 2);
    idle.time = 0.5f;
    EXPECT_FLOAT_EQ(idle.normalizedTime(), 0.25f);
    // Normalised speed counts clip lengths per second, so 1.5 on a 2 s clip stores a speed of 3.
    idle.setNormalizedSpeed(1.5f);
    EXPECT_FLOAT_EQ(idle.speed, 3);
    EXPECT_FLOAT_EQ(idle.normalizedSpeed(), 1.5f);
    AnimationState& pose = *a.GetState("pose");
    // Dividing by this clip's zero length would give infinity, so both normalised values read 0
    // instead.
    pose.time = 1;
    EXPECT_FLOAT_EQ(pose.normalizedTime(), 0) << "a clip without length";
    EXPECT_FLOAT_EQ(pose.normalizedSpeed(), 0);
}

} // namespace
} // namespace zq
