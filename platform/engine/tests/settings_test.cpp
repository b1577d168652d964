/*
 * Checks how a resolution request rescales the screen values and how device settings are
 * overridden from JSON.
 */
#include "platform/engine/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq {
namespace {

TEST(ScreenSettings, SetResolutionScalesTheScreenAndSafeAreaButNotTheDisplay) {
    ScreenSettings s;
    s.width = 1080;
    s.height = 2400;
    s.nativeWidth = 1080;
    s.nativeHeight = 2400;
    s.safeArea = Rect{0, 100, 1080, 2200};
    // Both axes shrink by 0.8 (864/1080 and 1920/2400), so the safe area's y goes from 100 to 80
    // and its height from 2200 to 1760.
    s.SetResolution(864, 1920, true);
    EXPECT_EQ(s.width, 864);
    EXPECT_EQ(s.height, 1920);
    EXPECT_FLOAT_EQ(s.safeArea.y, 80);
    EXPECT_FLOAT_EQ(s.safeArea.width, 864);
    EXPECT_FLOAT_EQ(s.safeArea.height, 1760);
    EXPECT_EQ(s.nativeWidth, 1080);
    EXPECT_EQ(s.nativeHeight, 2400);
    s.SetResolution(0, 100, false);
    EXPECT_EQ(s.width, 864) << "a size below 1 is refused";
    // The refused request is recorded too, even though it changed no size.
    EXPECT_EQ(s.resolutionRequests, (std::vector<ResolutionRequest>{{864, 1920, true}, {0, 100, false}}));
}

TEST(DeviceSettings, ShaderLevelAndInstancingComeFromTheSettingsFile) {
    DeviceSettings d;
    EXPECT_EQ(d.graphicsShaderLevel, 50);
    EXPECT_TRUE(d.supportsInstancing);
    applyDeviceSettingsJson(d, R"({"graphicsShaderLevel": 30, "supportsInstancing": false})");
    EXPECT_EQ(d.graphicsShaderLevel, 30);
    EXPECT_FALSE(d.supportsInstancing);
    // Types are strict: 1 does not pass for true.
    EXPECT_THROW(applyDeviceSettingsJson(d, R"({"supportsInstancing": 1})"), std::invalid_argument);
}

} // namespace
} // namespace zq
