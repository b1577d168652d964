/*
 * Checks that a volume profile holds one component for each type added, with the project's two
 * effects beside the pipeline's own bloom.
 */
#include "platform/render/post_processing_effects.h"
#include "platform/render/volume_profile.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(VolumeEffects, AProfileHoldsOneOfEachAndFindsItByType) {
    VolumeProfile profile;
    EXPECT_EQ(profile.TryGet<CircleBasedBloom>(), nullptr);
    auto& circle = profile.Add<CircleBasedBloom>();
    auto& blur = profile.Add<MotionBlurNew>();
    profile.Add<Bloom>();
    // Comparing addresses proves that no second object was made.
    EXPECT_EQ(&profile.Add<CircleBasedBloom>(), &circle) << "a second Add finds the first";
    // Four calls to Add, but three components, as the repeated one added nothing.
    EXPECT_EQ(profile.components.size(), 3u);
    EXPECT_EQ(profile.TryGet<MotionBlurNew>(), &blur);
    EXPECT_STREQ(profile.TryGet<Bloom>()->typeName(), "Bloom");
    EXPECT_TRUE(circle.active);
    EXPECT_FALSE(profile.Has<MotionBlur>()) << "the pipeline's motion blur is another effect";
}

} // namespace
} // namespace zq
