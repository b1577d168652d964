/*
 * Checks the pool behind RenderTexture::GetTemporary and ReleaseTemporary: when a target is handed
 * out again, what a wrong release does, and when an idle target is dropped. The tests take and
 * release targets through RenderTexture, then read the pool's counters; stepping frames is what
 * ages the free ones.
 */
#include "platform/render/render_texture.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/tests/render_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using test::RenderFixture;

struct TemporaryPoolTest : RenderFixture {
    TemporaryTexturePool& pool() { return TemporaryTexturePool::current(); }
};

TEST_F(TemporaryPoolTest, AFreeTargetOfAnEqualDescriptionIsReused) {
    auto a = RenderTexture::GetTemporary(540, 960);
    EXPECT_TRUE(a->isTemporary());
    EXPECT_EQ(a->width, 540);
    EXPECT_EQ(a->format(), RenderTextureFormat::Default);
    auto b = RenderTexture::GetTemporary(540, 960);
    EXPECT_NE(a, b) << "one that is out is not handed out again";
    EXPECT_EQ(pool().temporaryBalance(), 2);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(540, 960), a);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_NE(RenderTexture::GetTemporary(540, 960, 24), a) << "another depth is another description";
    EXPECT_NE(RenderTexture::GetTemporary(540, 960, 0, RenderTextureFormat::ARGB32), a) << "another format";
    // The first two targets, the one with a depth of 24 and the ARGB32 one; handing a out again
    // created nothing.
    EXPECT_EQ(pool().temporaryCreated(), 4);
    // Five were taken and two given back.
    EXPECT_EQ(pool().temporaryBalance(), 3);
}

TEST_F(TemporaryPoolTest, ReleasingWhatIsNotOutIsIgnoredWithAWarning) {
    auto rt = RenderTexture::GetTemporary(64, 64);
    rt->name = "blurRT";
    RenderTexture::ReleaseTemporary(rt);
    // The second release must not enter the target in the free list twice, or two callers could
    // later be given the same one.
    RenderTexture::ReleaseTemporary(rt);
    auto own = std::make_shared<RenderTexture>(RenderTextureDescriptor{32, 32});
    own->name = "mine";
    RenderTexture::ReleaseTemporary(own);
    // A null release passes without a warning, hence two warnings from three wrong releases.
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(pool().temporaryBalance(), 0);
    EXPECT_EQ(pool().freeCount(), 1);
    auto warnings = log.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "RenderTexture.ReleaseTemporary: \"blurRT\" (64x64) is not a temporary that is out; ignored");
    EXPECT_NE(warnings[1].find("\"mine\""), std::string::npos);
}

TEST_F(TemporaryPoolTest, ATargetUnusedForFifteenFramesIsDropped) {
    step();
    auto rt = RenderTexture::GetTemporary(100, 100);
    RenderTexture::ReleaseTemporary(rt); // free since this frame
    for (int i = 0; i < TemporaryTexturePool::kIdleFrames - 1; ++i) step();
    EXPECT_EQ(pool().freeCount(), 1) << "14 frames later it is still kept";
    // Taking the target out ends its idle time, so the count starts afresh at the next release and
    // a full 15 frames must pass.
    EXPECT_EQ(RenderTexture::GetTemporary(100, 100), rt);
    RenderTexture::ReleaseTemporary(rt);
    for (int i = 0; i < TemporaryTexturePool::kIdleFrames; ++i) step();
    EXPECT_EQ(pool().freeCount(), 0);
    EXPECT_FALSE(rt->isTemporary());
    // rt still owns the dropped target, so a new one cannot share its address and the comparison
    // is sound.
    EXPECT_NE(RenderTexture::GetTemporary(100, 100), rt);
    EXPECT_EQ(pool().temporaryCreated(), 2);
}

} // namespace
} // namespace zq
