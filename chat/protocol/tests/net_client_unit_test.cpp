#include "chat/client/util/c_util.h"
#include "chat/protocol/net_client.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zq::parlo
