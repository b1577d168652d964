/*
 * Tries the rule parser on good and malformed text, then starts a server on a free port and checks
 * its address and a repeated stop.
 */
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

namespace zq::tools {
namespace {

TEST(PathRuleText, ParsesEverySwitch) {
    auto r = parsePathRule("delay=500,status=503,stall,bps=1000,drop=100");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->delayMs, 500);
    EXPECT_EQ(r->status, 503);
    EXPECT_TRUE(r->stallAfterHeaders);
    EXPECT_EQ(r->bytesPerSecond, 1000u);
    EXPECT_EQ(r->dropAfterBytes, 100u);
    auto moved = parsePathRule("delay=5,redirect=https://127.0.0.1:8443/a/b");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->redirectTo, "https://127.0.0.1:8443/a/b");
    EXPECT_EQ(moved->delayMs, 5);
    // Among these, "delay" lacks its number, 99 lies just below the lowest status, and "stall=1"
    // gives a value to a switch that takes none.
    for (const char* bad : {"delay", "delay=x", "status=99", "stall=1", "drop=", "nope=1", "delay=-5", "redirect="})
        EXPECT_FALSE(parsePathRule(bad)) << bad;
}

TEST(ContentServerLife, StartsOnAFreePortAndStops) {
    ContentServer s(ZQ_HTTP_TEST_CONTENT);
    int port = s.start();
    EXPECT_GT(port, 0);
    EXPECT_EQ(s.url("/a"), "http://127.0.0.1:" + std::to_string(port) + "/a");
    s.setRule("/slow", PathRule{0, 0, true, 0, std::nullopt, {}});
    s.stop();
    // The second call finds no thread to join and must simply return.
    s.stop();
}

} // namespace
} // namespace zq::tools
