/*
 * Checks the shared constants and the scene stretch ratio, both of which keep a value after first
 * use. The layer test changes a layer name after it was read, and the ratio test changes the
 * screen after the ratio was calculated, to see that the old values stay. The fixture resets the
 * singletons before and after each test, because such kept values would otherwise reach the next
 * one.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/layer_mask.h"
#include "world/quality/zq_common_const.h"
#include "world/quality/zq_game_const.h"
#include "world/quality/zq_util_quality.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct SharedConstants : ::testing::Test {
    LogCapture log;
    Engine engine;
    SharedConstants() { resetSingletons(); }
    ~SharedConstants() override { resetSingletons(); }
};

// The names have to be set before the first read, since that read fixes the index.
TEST_F(SharedConstants, LayerIndicesAreLookedUpByNameOnceAtFirstUse) {
    LayerNames::current().setName(8, "Actor");
    LayerNames::current().setName(9, "HighlightActor");
    LayerNames::current().setName(10, "PostProcessing");
    EXPECT_EQ(ZqGameConst::Layer_Default(), 0);
    EXPECT_EQ(ZqGameConst::Layer_UI(), 5);
    EXPECT_EQ(ZqGameConst::Layer_Actor(), 8);
    EXPECT_EQ(ZqGameConst::Layer_HighlightActor(), 9);
    EXPECT_EQ(ZqGameConst::Layer_PostProcess(), 10);
    // Index 8 no longer has the name Actor, so a second lookup could not give 8 through it.
    LayerNames::current().setName(8, "Other");
    EXPECT_EQ(ZqGameConst::Layer_Actor(), 8) << "fixed at first use";
    EXPECT_EQ(ZqGameConst::HighlightRenderQueue, 2600);
    EXPECT_EQ(ZqGameConst::StandardWidth, 750);
    EXPECT_EQ(ZqGameConst::StandardHeight, 1334);
    EXPECT_STREQ(ZqGameConst::LocalStorage_QualityLevel, "quality_level");
    EXPECT_STREQ(ZqGameConst::LocalStorage_FRAME, "frame");
    EXPECT_EQ(ZqGameConst::ListPauseFxShaderName().size(), 4u);
    EXPECT_EQ(ZqGameConst::ListPauseFxShaderName()[3], "ZqFw/Particles/UV_Move_Additive");
}

TEST_F(SharedConstants, TheSceneStretchIsKeptUntilForcedAndOffWithTheSwitch) {
    engine.screen().width = 1080;
    engine.screen().height = 2400;
    // 2400 / 1080 is 2.222, and divided by 1334 / 750 = 1.7787 it gives 1.249.
    EXPECT_NEAR(ZqUtilQuality::GetSceneAdaptiveRatio(false), 2400.0f / 1080.0f / 1.7786666f, 1e-6);
    EXPECT_NEAR(ZqUtilQuality::GetSceneAdaptiveRatio(false), 1.249, 1e-3);
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    EXPECT_NEAR(ZqUtilQuality::GetSceneAdaptiveRatio(false), 1.249, 1e-3) << "kept after a resolution change";
    // 1920 / 1080 is 1.778, below the limit, so the forced calculation gives no stretch.
    EXPECT_FLOAT_EQ(ZqUtilQuality::GetSceneAdaptiveRatio(true), 1) << "1.78 is not above 1.8";
    engine.screen().height = 2400;
    // The tall screen is back and would give 1.249, so the 1 can come only from the switch.
    ZqCommonConst::setIsOpenSceneAdaptive(false);
    EXPECT_FLOAT_EQ(ZqUtilQuality::GetSceneAdaptiveRatio(true), 1);
    EXPECT_FALSE(ZqCommonConst::isOpenSceneAdaptive());
    // The reset also restores the switch that the test turned off.
    resetSingletons();
    EXPECT_TRUE(ZqCommonConst::isOpenSceneAdaptive()) << "on from the start";
}

} // namespace
} // namespace zq
