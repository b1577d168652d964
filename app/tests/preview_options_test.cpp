/*
 * Tests the preview's command line in its two stages. Parsing returns the options, or nothing and
 * one line of error text; applying then writes the given options over existing settings. Options
 * that the preview shares with the client are kept in a nested client part. What was not given
 * must leave the settings alone, and that is checked with settings changed beforehand.
 */
#include "app/preview_options.h"
#include "devtools/preview/preview_settings.h"

#include <gtest/gtest.h>

namespace zq::app {
namespace {

TEST(PreviewOptions, ParsesThePreviewsOwnOptionsAndOverridesTheSettings) {
    std::string err;
    auto o = parsePreviewOptions({"--scene", "battle_edit", "--tool-host", "tool-pc.local", "--tool-port", "8080",
                                  "--listen", "0.0.0.0:0", "--pairing-token", "a-token-of-enough-length",
                                  "--listen-port-file", "/tmp/port", "--frames", "3"},
                                 err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->scene, "battle_edit");
    EXPECT_EQ(o->client.frames, 3) << "the client's options pass through";
    EXPECT_EQ(o->listenPortFile, "/tmp/port");
    PreviewSettings s;
    applyPreviewOptions(*o, s);
    EXPECT_EQ(s.toolHost, "tool-pc.local");
    EXPECT_EQ(s.toolPort, 8080);
    // The single --listen value is split at the colon into address and port; port 0 is accepted
    // here, while --tool-port refuses it.
    EXPECT_EQ(s.listenAddress, "0.0.0.0");
    EXPECT_EQ(s.listenPort, 0);
    EXPECT_EQ(s.pairingToken, "a-token-of-enough-length");

    auto d = parsePreviewOptions({"--listen", "127.0.0.1"}, err);
    ASSERT_TRUE(d) << err;
    // The scene used when --scene is not given.
    EXPECT_EQ(d->scene, "prefab_sys");
    PreviewSettings kept;
    // Set to a recognisable value first, so a port overwritten by a default would show.
    kept.listenPort = 4444;
    applyPreviewOptions(*d, kept);
    EXPECT_EQ(kept.listenPort, 4444) << "an address without a port keeps the port";
    EXPECT_TRUE(kept.pairingToken.empty()) << "no token given: none set";
}

// The messages are compared whole, so their wording is part of what is tested. Other bad values
// are quoted back, but a bad pairing token is left out of its message, since error text may end up
// in logs.
TEST(PreviewOptions, RefusesBadValuesWithOneLineAndNeverRepeatsTheToken) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An option without its value and one with an empty value are different errors: --input alone
    // "needs a value", while --press with an empty string needs a label. For the ports, 0 and
    // 65536 lie just outside the range 1 to 65535.
    for (const Case& c : std::vector<Case>{
             {{"--scene", "game"},
              "--scene \"game\": must be prefab_sys, battle_edit or a test scene (scene_traverse, quality_test, "
              "overlays, land_test, ui_flow, instancing_demo, model_viewer, boss_viewer)"},
             {{"--press", ""}, "--press \"\": needs a button's label"},
             {{"--input"}, "--input needs a value"},
             {{"--tool-host", "http://h"}, "--tool-host \"http://h\": must be a host name or an IP address"},
             {{"--tool-host", "-h"}, "--tool-host \"-h\": must be a host name or an IP address"},
             {{"--tool-host", "h:1"}, "--tool-host \"h:1\": must be a host name or an IP address"},
             {{"--tool-port", "0"}, "--tool-port \"0\": must be a port from 1 to 65535"},
             {{"--tool-port", "65536"}, "--tool-port \"65536\": must be a port from 1 to 65535"},
             {{"--listen", "localhost:1"},
              "--listen \"localhost:1\": must be an IPv4 address, with :PORT if wanted (0: any free port)"},
             {{"--listen", "127.0.0.1:x"},
              "--listen \"127.0.0.1:x\": must be an IPv4 address, with :PORT if wanted (0: any free port)"},
             {{"--pairing-token", "short-secret"},
              "--pairing-token: must be 16 characters or more (the value is not shown)"},
             {{"--pairing-token"}, "--pairing-token needs a value"},
         }) {
        // Fresh for each case, so an error left from the case before cannot pass for this one.
        std::string err;
        EXPECT_FALSE(parsePreviewOptions(c.args, err)) << c.args[0];
        EXPECT_EQ(err, c.error);
    }
}

// --press may be repeated, and the labels are kept in the order given, with their non-ASCII text
// unchanged.
TEST(PreviewOptions, TakesATestSceneWithPressesAndAnInputFile) {
    std::string err;
    auto o = parsePreviewOptions({"--scene", "scene_traverse", "--press", "下一个场景", "--press", "画质：中", "--input",
                                  "taps.txt"},
                                 err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->scene, "scene_traverse");
    EXPECT_EQ(o->presses, (std::vector<std::string>{"下一个场景", "画质：中"}));
    EXPECT_EQ(o->inputFile, "taps.txt");
}

} // namespace
} // namespace zq::app
