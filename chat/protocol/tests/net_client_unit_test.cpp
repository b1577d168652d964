#include "chat/client/util/c_util.h"
#include "chat/protocol/net_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zq::parlo {
namespace {

TEST(NetClient, UpgradeHeadersAndSign) {
    auto headers = NetClient::UpgradeHeaders(9, 12345, 3, 1700000000123);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"appId", "9"},
        {"roleId", "12345"},
        {"signTime", "1700000000123"},
        {"sign", CUtil::MD5String(CUtil::MD5String("912345") + "1700000000123")},
        {"serverId", "3"},
        {"requestId", "0"},
        {"newLogin", "true"},
    };
    EXPECT_EQ(headers, expected);
    // md5("912345") = 5961f2505be01e4022aa387b4fd3b617, then with the time appended.
    EXPECT_EQ(NetClient::Sign(9, 12345, 1700000000123),
              CUtil::MD5String("5961f2505be01e4022aa387b4fd3b6171700000000123"));
}

TEST(NetClient, ReportThrottleOverAFakeClock) {
    struct Case {
        std::int64_t now, last, delay;
    };
    const std::vector<Case> cases = {
        {1'000'000, 0, 0},            // the first failure of a process: at once
        {1'001'000, 1'000'000, 5000}, // 1 s after the last report: 5 s late
        {1'004'999, 1'000'000, 5000}, // 4999 ms: still too fast
        {1'005'000, 1'000'000, 0},    // 5000 ms: at once
        {1'060'000, 1'000'000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(NetClient::ReportDelayMs(c.now, c.last), c.delay) << c.now;
}

TEST(NetClient, ConnectGuardIsATestAndSet) {
    NetClient::isConnecting = false;
    EXPECT_FALSE(NetClient::IsConnecting());
    EXPECT_TRUE(NetClient::IsConnecting());
    NetClient::isConnecting = false;
}

TEST(NetClient, SendBeforeOpenIsRefused) {
    auto client = std::make_shared<NetClient>("ws://127.0.0.1:1/");
    EXPECT_EQ(client->SendMessage("x", "ConfigReq"), -1);
    EXPECT_FALSE(client->CheckConnectState());
}

// What arrives while the close of Exit is under way no longer reaches the
// receiver, so its owner may go away as soon as Exit returns; a receiver that
// exits from within finishes its call and is not called again.
TEST(NetClient, NoMessageReachesTheReceiverAfterExit) {
    protobuf::NetMsg m;
    m.set_msgid("InitPush");
    const std::string bytes = m.SerializeAsString();
    for (bool exitFromWithin : {false, true}) {
        SCOPED_TRACE(exitFromWithin ? "the receiver exits" : "the owner exits");
        auto client = std::make_shared<NetClient>("ws://127.0.0.1:1/");
        NetClient* raw = client.get();
        std::vector<std::string> got;
        client->RegisterHandleData([&, raw](const protobuf::NetMsg& msg) {
            if (exitFromWithin) raw->Exit();
            got.push_back(msg.msgid());
        });
        auto deliver = [&] {
            client->HandleResp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0,
                               bytes.size());
        };
        deliver();
        if (!exitFromWithin) client->Exit();
        deliver();
        EXPECT_EQ(got, std::vector<std::string>{"InitPush"});
        // The close ends on the network thread, and the client goes with it.
        std::weak_ptr<NetClient> gone = client;
        client.reset();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!gone.expired() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(gone.expired());
    }
}

} // namespace
} // namespace zq::parlo
