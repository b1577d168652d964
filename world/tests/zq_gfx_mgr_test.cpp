/*
 * Checks the resolution rate for a native height and quality level, first by direct calls, then
 * through a live component.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "world/zq_gfx_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqGfxMgr, ResolutionRateByNativeHeightAndQualityLevel) {
    struct Row {
        int height, level;
        float rate;
    };
    // Each row equals the smaller of 1920 / height and a cap set by level: 2400 at level 3 gives
    // 0.8, at level 1 the cap 0.75. Level 9 acts as 3.
    const Row rows[] = {
        {1920, 3, 0.9f}, {1080, 0, 0.65f}, {2400, 3, 0.8f}, {2400, 2, 0.8f},   {2400, 1, 0.75f},
        {3840, 3, 0.5f}, {3840, 0, 0.5f},  {1920, 9, 0.9f}, {1920, -1, 0.65f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(ZqGfxMgr::ResolutionRateFor(r.height, r.level), r.rate) << r.height << " " << r.level;

    Engine engine;
    engine.screen().nativeHeight = 3200;
    auto& gfx = GameObject::create("gfx").addComponent<ZqGfxMgr>();
    EXPECT_FLOAT_EQ(gfx.resolutionRate, 1) << "no level yet";
    gfx.SetQualityLevel(3);
    EXPECT_FLOAT_EQ(gfx.resolutionRate, 0.6f);
    EXPECT_EQ(gfx.qualityLevel(), 3);
}

} // namespace
} // namespace zq
