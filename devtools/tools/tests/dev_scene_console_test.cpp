#include "devtools/tools/dev_scene_console.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

struct DevSceneConsoleTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    DevSceneConsole& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    // The frames' readings, one a frame from the first.
    std::vector<std::string> readings;
    std::size_t frame = 0;

    void play() {
        for (std::size_t i = 0; i < readings.size(); ++i) engine.step(0.02);
    }
    DevSceneConsole::Reading next() {
        return [this] { return readings.at(std::min(frame++, readings.size() - 1)); };
    }
};

TEST_F(DevSceneConsoleTest, AReadingIsWrittenOnceItHasHeld) {
    readings = {"a", "a", "b", "c", "c", "c", "a", "c", "c"};
    console.Watch("subject", next());
    play();
    // "b" never held; the second "c" equals what was written last.
    EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"subject: a", "subject: c"}));
}

TEST_F(DevSceneConsoleTest, AnEasingReadingWaitsForItsSettleFrames) {
    // "5" holds for two frames after its first, "2" and "1" for three.
    readings = {"10", "5", "5", "5", "2", "2", "2", "2", "1", "1", "1", "1"};
    console.Watch("camera", next(), 3);
    play();
    EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"camera: 2", "camera: 1"}));
    EXPECT_EQ(frame, readings.size()) << "one reading a frame";
}

TEST(DevSceneConsoleFormat, OneDecimalWithoutANegativeZero) {
    EXPECT_EQ(DevSceneConsole::Format(Vector3{-0.04f, 26, -15.06f}), "(0.0, 26.0, -15.1)");
    EXPECT_EQ(DevSceneConsole::Format(-0.0f), "0.0");
    EXPECT_EQ(DevSceneConsole::Format(54.25f), "54.2");
}

} // namespace
} // namespace zq
