#include "app/client_options.h"

#include <gtest/gtest.h>

namespace zq::app {
namespace {

TEST(ClientOptions, ParsesEveryOptionAndKeepsDefaults) {
    std::string err;
    auto o = parseClientOptions({"--frames", "120", "--fixed-step", "0.02", "--persistent", "/tmp/p", "--package",
                                 "/tmp/k", "--fps", "60"},
                                err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->frames, 120);
    EXPECT_DOUBLE_EQ(o->fixedStep, 0.02);
    EXPECT_EQ(o->persistentDir, "/tmp/p");
    EXPECT_EQ(o->packageDir, "/tmp/k");
    EXPECT_EQ(o->targetFrameRate, 60);
    EXPECT_DOUBLE_EQ(o->seconds, -1);

    auto d = parseClientOptions({}, err);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->frames, -1);
    EXPECT_FALSE(d->persistentDir.empty());
}

TEST(ClientOptions, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "missing value after --frames"},
             {{"--frames", "12x"}, "bad value for --frames: \"12x\""},
             {{"--seconds", "abc"}, "bad value for --seconds: \"abc\""},
             {{"--fixed-step", "-1", "--frames", "3"}, "--fixed-step must be above 0"},
             {{"--fixed-step", "0.1"}, "--fixed-step needs --frames or --seconds"},
             {{"--bogus"}, "unknown argument \"--bogus\""},
         }) {
        std::string err;
        EXPECT_FALSE(parseClientOptions(c.args, err));
        EXPECT_EQ(err, c.error);
    }
}

} // namespace
} // namespace zq::app
