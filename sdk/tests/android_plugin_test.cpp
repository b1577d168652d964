#include "platform/android/java_world.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "sdk/android_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zq {
namespace {

namespace fs = std::filesystem;

class AndroidPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The zero byte in the middle would cut the result short if the content were ever handled
        // as a C string.
        test_support::writeBytes(package / "Config" / "a.bin", {0x01, 0x00, 0xff});
        engine.application().streamingAssetsPath = package.string();
        installAndroidHelperStandIn();
    }
    // JavaWorld outlives the fixture, so the class has to be taken out again or it would leak into
    // later tests.
    void TearDown() override { JavaWorld::instance().removeClass("com.ombrel.yolt.AndroidHelper"); }
    Engine engine;
    test_support::TempDir tmp{"zq_sdk"};
    // Refers into tmp, so tmp must stay declared before it.
    const fs::path& package = tmp.path();
};

TEST_F(AndroidPluginTest, AssetBytesComeWholeFromThePackage) {
    auto b = AndroidPlugin::GetAssetBytes("Config/a.bin");
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, (std::vector<std::uint8_t>{0x01, 0x00, 0xff}));
    // An absent file, a path that climbs out of the package, an absolute path and an empty name
    // are each refused with an empty result.
    for (const char* missing : {"Config/none.bin", "../outside.bin", "/etc/hostname", ""})
        EXPECT_FALSE(AndroidPlugin::GetAssetBytes(missing)) << missing;
}

TEST_F(AndroidPluginTest, DeviceFactsAndExit) {
    EXPECT_EQ(AndroidPlugin::GetMacAddress(), "02:00:00:00:00:00");
    EXPECT_EQ(AndroidPlugin::GetSDKVersion(), 30);
    int frames = 0;
    engine.playerLoop().addSystem(Phase::Update, "exit", [&] {
        // The request comes in the third frame, so run returns 3 and not the limit of 100.
        if (++frames == 3) AndroidPlugin::KillApplication();
    });
    RunLimits limits;
    limits.frames = 100;
    EXPECT_EQ(engine.run(limits), 3) << "the process ends in the frame that asked";
}

// Each of the four calls writes its own line and falls back to an empty or zero answer; no
// exception reaches the caller.
TEST_F(AndroidPluginTest, AMissingHelperWritesOneLineAndAnswersNothing) {
    JavaWorld::instance().removeClass("com.ombrel.yolt.AndroidHelper");
    LogCapture log;
    EXPECT_FALSE(AndroidPlugin::GetAssetBytes("Config/a.bin"));
    EXPECT_EQ(AndroidPlugin::GetMacAddress(), "");
    EXPECT_EQ(AndroidPlugin::GetSDKVersion(), 0);
    AndroidPlugin::KillApplication();
    auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0],
              "AndroidPlugin.GetAssetBytes: java.lang.ClassNotFoundException: com.ombrel.yolt.AndroidHelper");
    EXPECT_EQ(
        errors[3],
        "AndroidPlugin.KillApplication: java.lang.ClassNotFoundException: com.ombrel.yolt.AndroidHelper");
}

} // namespace
} // namespace zq
