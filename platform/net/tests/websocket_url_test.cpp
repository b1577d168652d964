/*
 * Runs a table of URLs through the parser and compares each accepted one field by field. Rows
 * marked not ok only have to be refused, so their remaining columns stay empty and are not
 * compared.
 */
#include "platform/net/websocket_url.h"

#include <gtest/gtest.h>

namespace zq::net {
namespace {

TEST(WebSocketUrl, Parses) {
    struct Case {
        const char* url;
        bool ok, secure;
        const char *host, *port, *target, *hostHeader;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:8080/chat", true, false, "127.0.0.1", "8080", "/chat", "127.0.0.1:8080"},
        {"wss://chat.example.test/", true, true, "chat.example.test", "443", "/", "chat.example.test"},
        {"WSS://h:443", true, true, "h", "443", "/", "h"},
        {"ws://[::1]:9/a?b=c", true, false, "::1", "9", "/a?b=c", "[::1]:9"},
        {"ws://h?x", true, false, "h", "80", "/?x", "h"},
        {"http://h/", false, false, "", "", "", ""},
        {"ws://:80/", false, false, "", "", "", ""},
        {"ws://h:0/", false, false, "", "", "", ""},
        {"ws://h:99999/", false, false, "", "", "", ""},
        {"ws://user@h/", false, false, "", "", "", ""},
        {"ws://[::1/", false, false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        auto u = WebSocketUrl::parse(c.url);
        ASSERT_EQ(u.has_value(), c.ok) << c.url;
        if (!u) continue;
        EXPECT_EQ(u->secure, c.secure) << c.url;
        EXPECT_EQ(u->host, c.host) << c.url;
        EXPECT_EQ(u->port, c.port) << c.url;
        EXPECT_EQ(u->target, c.target) << c.url;
        EXPECT_EQ(u->hostHeader(), c.hostHeader) << c.url;
    }
}

} // namespace
} // namespace zq::net
