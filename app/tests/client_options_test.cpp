/*
 * Turns argument lists into ClientOptions inside the test process, without starting the client.
 * parseClientOptions either returns the filled options or returns nothing and leaves a message in
 * err, and the refusals are compared with that message word for word. The list of options comes
 * from clientUsage, so the usage text and the parser are held to each other. Making the storage
 * folders absolute is a separate call on options already filled in.
 */
#include "app/client_options.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq::app {
namespace {

// The fixed step is accepted here because --frames comes with it. --seconds is not given, so it
// keeps -1, the value that stands for no limit set.
TEST(ClientOptions, ParsesEveryOptionAndKeepsDefaults) {
    std::string err;
    auto o =
        parseClientOptions({"--frames", "120", "--fixed-step", "0.02", "--persistent", "/tmp/p", "--package",
                            "/tmp/k", "--fps", "60", "--until", "ready now", "--modules", "/tmp/m"},
                           err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->frames, 120);
    EXPECT_DOUBLE_EQ(o->fixedStep, 0.02);
    EXPECT_EQ(o->persistentDir, "/tmp/p");
    EXPECT_EQ(o->packageDir, "/tmp/k");
    EXPECT_EQ(o->modulesDir, "/tmp/m");
    EXPECT_EQ(o->targetFrameRate, 60);
    EXPECT_EQ(o->until, "ready now");
    EXPECT_DOUBLE_EQ(o->seconds, -1);
    EXPECT_EQ(o->platform, "Android") << "the device the stand-in Java side answers for";

    auto d = parseClientOptions({}, err);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->frames, -1);
    EXPECT_TRUE(d->until.empty());
    EXPECT_FALSE(d->persistentDir.empty());
    EXPECT_TRUE(d->modulesDir.empty()) << "the executable's own modules folder";
}

// An option straight after one that takes a value means the value is
// missing; this holds for every option the usage lists, so none is taken for
// a value ("--seconds --frames 5").
TEST(ClientOptions, EveryOptionOfTheUsageCountsAsAMissingValue) {
    const std::string usage = clientUsage();
    std::vector<std::string> listed;
    // An option is a usage line that starts with two spaces and a dash. Adding 3 skips the newline
    // and the spaces, and the name runs to the next space or newline, so "\n  --fps N" yields
    // "--fps".
    for (std::size_t at = usage.find("\n  -"); at != std::string::npos; at = usage.find("\n  -", at + 1)) {
        const std::size_t from = at + 3;
        listed.push_back(usage.substr(from, usage.find_first_of(" \n", from) - from));
    }
    // Keeps the loop below from passing on an empty or shortened list if the layout of the usage
    // changes.
    EXPECT_GE(listed.size(), 11u);
    for (const auto& option : listed) {
        std::string err;
        EXPECT_FALSE(parseClientOptions({"--seconds", option}, err)) << option;
        EXPECT_EQ(err, "--seconds needs a value") << option;
    }
}

TEST(ClientOptions, RejectsBadInputWithAClearMessage) {
    // The whole table runs against the built client in client_process_test.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The number cases are texts a lenient conversion would let through: a leading space or plus
    // sign, an overflow (1e400) and a valid start with a tail (1e9.5). The bad fixed steps come
    // with --frames, so the value is the only thing to refuse.
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", " 12"}, "--frames \" 12\": must be a whole number above 0"},
             {{"--frames", "+12"}, "--frames \"+12\": must be a whole number above 0"},
             {{"--seconds", "1e400"}, "--seconds \"1e400\": must be a number of seconds above 0"},
             {{"--fixed-step", "1e9.5", "--frames", "3"},
              "--fixed-step \"1e9.5\": must be a number of seconds above 0 and at most 1e9"},
             {{"--fixed-step", "1.5e9", "--frames", "3"},
              "--fixed-step \"1.5e9\": must be a number of seconds above 0 and at most 1e9"},
             {{"--fps", "1001"}, "--fps \"1001\": must be a whole number from 1 to 1000"},
             {{"--fixed-step", "0.1"}, "--fixed-step needs --frames or --seconds"},
             {{"--platform", "iPhone"}, "--platform \"iPhone\": must be android, ios or linux"},
             {{"--until"}, "--until needs a value"},
             {{"--until", ""}, "--until \"\": needs a text to wait for"},
             {{"--bogus"}, "unknown option \"--bogus\""},
         }) {
        std::string err;
        EXPECT_FALSE(parseClientOptions(c.args, err));
        EXPECT_EQ(err, c.error);
    }
}

// The limits themselves belong to the ranges: 1 and 1000 for --fps, 1e9 for --fixed-step, 0 for
// --status-every. --seconds and --frames may also be given together.
TEST(ClientOptions, AcceptsTheEdgesOfEachRange) {
    std::string err;
    auto o = parseClientOptions(
        {"--fps", "1000", "--status-every", "0", "--fixed-step", "1e9", "--seconds", "0.5", "--frames", "1"},
        err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->targetFrameRate, 1000);
    EXPECT_EQ(o->statusEvery, 0);
    EXPECT_EQ(o->fixedStep, 1e9);
    EXPECT_EQ(o->frames, 1);
    auto d = parseClientOptions({"--fps", "1"}, err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->statusEvery, 5) << "a status line every few seconds by default";
}

// The option takes a lower-case name, but the stored text is the engine's, which for ios is a
// different word.
TEST(ClientOptions, NamesEachPlatformAsTheEngineReportsIt) {
    for (auto [name, platform] : std::vector<std::pair<std::string, std::string>>{
             {"android", "Android"}, {"ios", "IPhonePlayer"}, {"linux", "Linux"}}) {
        std::string err;
        auto o = parseClientOptions({"--platform", name}, err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->platform, platform);
    }
}

TEST(ClientOptions, StorageFoldersBecomeAbsoluteFromTheWorkingDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    // The second case drops ".", lets "rel/.." cancel out and loses the final slash, leaving cwd +
    // "/data". An absolute folder is only tidied, never put below the working directory.
    const struct {
        std::string given, want;
    } cases[] = {
        {"data", cwd + "/data"},
        {"./rel/../data/", cwd + "/data"},
        {"/abs/p", "/abs/p"},
        {"/abs//q/./", "/abs/q"},
    };
    for (const auto& c : cases) {
        ClientOptions o;
        o.persistentDir = c.given;
        o.packageDir = c.given;
        makeStoragePathsAbsolute(o);
        EXPECT_EQ(o.persistentDir, c.want) << c.given;
        EXPECT_EQ(o.packageDir, c.want) << c.given;
    }
}

} // namespace
} // namespace zq::app
