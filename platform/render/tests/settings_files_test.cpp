/*
 * Checks that layer names and quality levels come from JSON files in a package's Settings folder,
 * with the engine's own values where a file leaves gaps or is wrong. Each test passes the file
 * texts to start(), which writes them to a temporary folder and then makes an engine that looks
 * there. A null text means that the file is not written.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/layer_mask.h"
#include "platform/render/quality_settings.h"
#include "platform/testing/test_files.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

using test_support::TempDir;

// An engine over a package folder with the given settings files.
struct PackageSettings : ::testing::Test {
    LogCapture log;
    // Declared before the engine, so the folder is removed only after the engine is gone.
    TempDir package{"render_settings"};
    std::unique_ptr<Engine> engine;
    void start(const char* layers, const char* quality) {
        std::filesystem::create_directories(package / "Settings");
        if (layers) test_support::writeText(package / "Settings/layers.json", layers);
        if (quality) test_support::writeText(package / "Settings/quality_settings.json", quality);
        engine = std::make_unique<Engine>();
        // Set once the engine exists, so layer names and quality levels must not be asked for
        // before start() returns.
        engine->application().streamingAssetsPath = package.path().string();
    }
};

TEST_F(PackageSettings, LayerNamesComeFromThePackageOverTheEnginesOwn) {
    // The position in the list is the layer number: "Actor" is the ninth entry and becomes layer
    // 8.
    start(R"(["Default", "", "", "", "", "UI", "", "", "Actor", "HighlightActor", "PostProcessing"])",
          nullptr);
    EXPECT_EQ(LayerMask::NameToLayer("Actor"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("PostProcessing"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4) << "an unnamed entry keeps the engine's name";
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "HighlightActor");
    // A name without a layer adds no bit, so the mask is 32 + 256 = 288.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Actor", "Nothing"}), (1 << 5) | (1 << 8));
}

TEST_F(PackageSettings, QualityLevelsComeFromThePackage) {
    start(nullptr, R"({"names": ["Low", "Medium", "High", "Ultra"], "current": 2})");
    auto& q = QualitySettings::current();
    EXPECT_EQ(q.names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(q.GetQualityLevel(), 2);
    q.SetQualityLevel(3);
    EXPECT_EQ(q.GetQualityLevel(), 3);
    // Outside 0 to 3: the level stays at 3 and an error is logged, but the request is still
    // listed.
    q.SetQualityLevel(7);
    EXPECT_EQ(q.GetQualityLevel(), 3);
    EXPECT_EQ(q.levelRequests(), (std::vector<int>{3, 7}));
    EXPECT_TRUE(log.contains("QualitySettings.SetQualityLevel: no level 7 (0 to 3)"));
}

TEST_F(PackageSettings, ADamagedSettingsFileIsOneErrorAndTheDefaults) {
    // The first file has the wrong shape and is dropped whole. The second keeps its names, but
    // level 4 of a single one falls back to 0.
    start("{\"not\": \"a list\"}", R"({"names": ["Low"], "current": 4})");
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(QualitySettings::current().names(), (std::vector<std::string>{"Low"}));
    EXPECT_EQ(QualitySettings::current().GetQualityLevel(), 0);
    auto errors = log.texts(LogLevel::Error);
    // One error for each file, in the order they were asked for, although the quality settings are
    // used twice.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("layers.json: the layer names are not a list of at most 32 texts"),
              std::string::npos);
    EXPECT_NE(errors[1].find("quality_settings.json: current names no level"), std::string::npos);
}

} // namespace
} // namespace zq
