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

} // namespace
} // namespace zq::app
