#include "app/pinpull/input_script.h"
#include "app/pinpull/pinpull_options.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

TEST(PinpullOptions, ReadsEachOptionAndRefusesBadValues) {
    const auto o = parsePinpullOptions({"--level", "3", "--seed", "7", "--fixed-step", "0.02", "--frames", "50",
                                        "--input", "win.json", "--persistent", "/tmp/p"});
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_DOUBLE_EQ(o.fixedStep, 0.02);
    EXPECT_EQ(o.frames, 50);
    EXPECT_EQ(o.input, "win.json");
    EXPECT_EQ(o.persistentDir, "/tmp/p");
    const std::vector<std::vector<std::string>> bad = {
        {"--level", "0"}, {"--level", "abc"}, {"--level"}, {"--fixed-step", "0"}, {"--fixed-step", "nan"},
        {"--frames", "-3"}, {"--what"}};
    for (const auto& args : bad) EXPECT_THROW(parsePinpullOptions(args), std::invalid_argument) << args[0];
}

TEST(PinpullOptions, WithoutALevelTheRunStartsInTheMenu) {
    EXPECT_EQ(parsePinpullOptions({}).level, 0);
    EXPECT_EQ(parsePinpullOptions({"--seed", "3"}).level, 0);
}

TEST(InputScript, EventsComeInTimeOrderAndBadScriptsAreRefused) {
    const auto s = InputScript::parse(R"({"zq-input": 1, "events": [
        {"t": 0.7, "release": true}, {"t": 0.5, "press": [1, 2]}, {"t": 0.6, "move": [3, 4]}]})");
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].kind, InputScript::Event::Kind::Press);
    EXPECT_EQ(s.events()[0].at, (Vector2{1, 2}));
    EXPECT_EQ(s.events()[2].kind, InputScript::Event::Kind::Release);
    for (const char* text : {"[]", R"({"zq-input": 2, "events": []})", R"({"zq-input": 1, "events": [{"press": [1, 2]}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "press": [1]}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "jump": true}]})", "not json"})
        EXPECT_THROW(InputScript::parse(text), std::invalid_argument) << text;
}

} // namespace
} // namespace zq::app
