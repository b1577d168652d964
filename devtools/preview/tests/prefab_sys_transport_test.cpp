/*
 * Tests the transport over real loopback sockets: the tool socket sends datagrams to the port the
 * client was given, and the receive thread answers each with an error line or a command in the
 * hand-off. As that thread runs on its own time, the tests poll the log and the queue before they
 * check. Calling Update is part of the test's control, since it alone moves commands out of the
 * hand-off.
 */
#include "core/common/singleton_registry.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/preview_settings.h"
#include "platform/base/log.h"
#include "platform/net/udp_socket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace zq {
namespace {

using nlohmann::json;
// 23 characters, above the minimum of 16, so the transport opens with it.
constexpr const char* kToken = "a-pairing-token-of-24ch";

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        settings.pairingToken = kToken;
        // Port 0 takes any free port, so a port already in use on the machine cannot fail the
        // tests; send asks the client for the real one.
        settings.listenPort = 0;
    }
    void TearDown() override { resetSingletons(); }

    void send(const std::string& bytes) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // to its own checks.
        ASSERT_TRUE(tool.SendTo("127.0.0.1", PrefabSysUdpClient::Instance().transportPort(),
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    }
    // Waits until the receive thread has read n datagrams (each leaves a line or a queued command).
    void settle(std::size_t lines, std::size_t queued = 0) {
        auto& c = PrefabSysUdpClient::Instance();
        // At most 400 rounds of 5 ms, about two seconds. Running out of time is not reported here;
        // the caller's checks then fail on what is missing.
        for (int i = 0; i < 400; ++i) {
            // The line count is tested first, so Update, which queuedCommands calls, does not run
            // until enough lines are there.
            if (log.count(LogLevel::Error) >= lines && queuedCommands(c) >= queued) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static std::size_t queuedCommands(PrefabSysUdpClient& c) {
        c.Update(); // takes the hand-off into the queue and handles one command (none has a handler here)
        return c.allmsgq.size() + handled;
    }
    static inline std::size_t handled = 0;

    LogCapture log;
    PreviewSettings settings;
    UdpSocket tool;
};

TEST_F(TransportTest, NoTokenMeansNoSocket) {
    // Five characters are too few, and the cleared token below is the same case at length 0.
    settings.pairingToken = "short";
    EXPECT_FALSE(PrefabSysUdpClient::Instance().StartTransport(settings));
    EXPECT_FALSE(PrefabSysUdpClient::Instance().transportOpen());
    settings.pairingToken.clear();
    EXPECT_FALSE(PrefabSysUdpClient::Instance().StartTransport(settings));
    EXPECT_FALSE(PrefabSysUdpClient::Instance().transportOpen());
}

TEST_F(TransportTest, ListensOnLoopbackByDefaultAndDisposesTwice) {
    EXPECT_EQ(PreviewSettings{}.listenAddress, "127.0.0.1");
    ASSERT_TRUE(PrefabSysUdpClient::Instance().StartTransport(settings));
    EXPECT_TRUE(log.contains("listening for the desktop tool on udp 127.0.0.1:"));
    EXPECT_FALSE(log.contains(kToken)) << "the token is never logged";
    PrefabSysUdpClient::Instance().Dispose();
    EXPECT_FALSE(PrefabSysUdpClient::Instance().transportOpen());
    // The socket is already gone, so this call returns at once.
    PrefabSysUdpClient::Instance().Dispose();
}

TEST_F(TransportTest, RefusedDatagramsAreOneLineEachAndQueueNothing) {
    ASSERT_TRUE(PrefabSysUdpClient::Instance().StartTransport(settings));
    // Bound before sending so that the sender's port is known and the whole log line can be
    // compared.
    ASSERT_TRUE(tool.Bind("127.0.0.1", 0));
    const std::string secret = "return 'secret contents'";
    // This wrong token is also 23 characters long, so it is refused for its bytes and not for its
    // length.
    send(json{{"cmd", 4}, {"code", secret}, {"token", "wrong-token-of-24-chars"}}.dump());
    send(json{{"cmd", 4}, {"code", secret}}.dump());
    // The text alone is 61 * 1024 = 62464 bytes against a limit of 61440, yet small enough for one
    // UDP datagram. The token is right, which shows that the length is judged first.
    send(json{{"cmd", 4}, {"code", std::string(61 * 1024, 'x')}, {"token", kToken}}.dump());
    send("{not json " + secret);
    send(json::array({1, 2}).dump());
    settle(5);
    auto lines = log.texts(LogLevel::Error);
    // An ASSERT, because the indexing below needs all five lines to be there.
    ASSERT_EQ(lines.size(), 5u);
    const std::string from =
        "PrefabSysUdpClient: refused a command from 127.0.0.1:" + std::to_string(tool.boundPort());
    EXPECT_EQ(lines[0], from + ": wrong token");
    EXPECT_EQ(lines[1], from + ": no token");
    EXPECT_EQ(lines[2], from + ": longer than 61440 bytes");
    EXPECT_EQ(lines[3], from + ": not a JSON object");
    EXPECT_EQ(lines[4], from + ": not a JSON object");
    EXPECT_FALSE(log.contains("secret")) << "never the contents";
    auto& c = PrefabSysUdpClient::Instance();
    c.Update();
    EXPECT_TRUE(c.allmsgq.empty()) << "nothing refused is queued";
}

TEST_F(TransportTest, AcceptedCommandsLoseTheirTokenAndTheSixtyFifthIsRefused) {
    auto& c = PrefabSysUdpClient::Instance();
    ASSERT_TRUE(c.StartTransport(settings));
    ASSERT_TRUE(tool.Bind("127.0.0.1", 0));
    // Nothing drains the hand-off meanwhile: 64 fit, the 65th does not.
    for (int i = 0; i < 65; ++i) send(json{{"cmd", 99}, {"n", i}, {"token", kToken}}.dump());
    // Polls the log directly instead of using settle, whose Update would empty the hand-off and
    // drop a command before the counts below are taken.
    for (int i = 0; i < 400 && log.count(LogLevel::Error) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "PrefabSysUdpClient: refused a command from 127.0.0.1:" + std::to_string(tool.boundPort()) +
                  ": the command queue is full (64)"});
    c.Update(); // takes the 64 and hands the first (no handler: dropped)
    // Commands 0 to 63 were accepted and 64 was refused; with number 0 dispatched, 1 to 63 remain.
    ASSERT_EQ(c.allmsgq.size(), 63u);
    EXPECT_EQ(c.allmsgq.front(), (json{{"cmd", 99}, {"n", 1}})) << "in order, without the token";
    EXPECT_EQ(c.allmsgq.back().at("n"), 63);
    c.Dispose();
}

TEST(TransportToken, ComparedWhole) {
    EXPECT_TRUE(PrefabSysUdpClient::TokenMatches(kToken, kToken));
    // Covers the ways to be almost right: one character short, one too many, and the same length
    // with only the first byte different.
    EXPECT_FALSE(PrefabSysUdpClient::TokenMatches("a-pairing-token-of-24c", kToken))
        << "a prefix is not the token";
    EXPECT_FALSE(PrefabSysUdpClient::TokenMatches(std::string(kToken) + "x", kToken));
    EXPECT_FALSE(PrefabSysUdpClient::TokenMatches("b-pairing-token-of-24ch", kToken));
    EXPECT_FALSE(PrefabSysUdpClient::TokenMatches("", ""));
}

} // namespace
} // namespace zq
